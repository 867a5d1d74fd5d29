#pragma once

#include <QString>

#include <optional>

// Where the bank's password comes from: the settings file beside the programs, or the
// environment for tests. The password is never logged or shown.
class BankSettings final
{
public:
    static constexpr const char *PasswordVariable = "QUORVANE_BANK_PASSWORD";
    static constexpr const char *SettingsFileName = "quorvane.ini";

    static std::optional<QString> password(QString *error);
    static QString settingsFilePath();
};
