#pragma once

#include <QString>

// Where a seat finds its class server: `[class] server=` in the settings file, a libpq connection
// string (key=value pairs or a postgresql:// address), which QUORVANE_CLASS_SERVER in the
// environment overrides, also when set empty. Empty means no class server. The password never
// sits in the string: libpq takes it from ~/.pgpass or the file PGPASSFILE names.
class ClassServerSetting final
{
public:
    static constexpr const char *EnvironmentVariable = "QUORVANE_CLASS_SERVER";
    static constexpr const char *SettingsKey = "class/server";

    // The setting as it stands for this run (the environment first), trimmed.
    static QString read(const QString &settingsFile);
    // Why the string must not be used, in one line, or empty when it may be: a password in it
    // (a `password=` pair or one in the address) or text that libpq cannot read. The line never
    // quotes the string, so a password in it is never shown.
    static QString problem(const QString &connectionString);
};
