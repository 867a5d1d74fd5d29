#pragma once

#include "InfoLinks.h"

#include <QString>
#include <QVariant>

#include <optional>

// The settings file shipped beside the programs (quorvane.ini), with the environment's overrides:
// every setting the program reads, typed, in one place. The bank layer receives its password
// from here; nothing below this class opens the file.
class ProgramSettings final
{
public:
    static constexpr const char *FileName = "quorvane.ini";
    static constexpr const char *BankPasswordVariable = "QUORVANE_BANK_PASSWORD";
    static constexpr const char *ClassServerVariable = "QUORVANE_CLASS_SERVER";
    static constexpr const char *HistoryFileVariable = "QUORVANE_HISTORY_FILE";

    explicit ProgramSettings(const QString &file = defaultFile());

    // The file beside the running program.
    static QString defaultFile();
    QString file() const { return m_file; }

    // The bank's password; never logged or shown. The environment's value wins over the file's.
    std::optional<QString> bankPassword(QString *error) const;
    // The publisher's starting zoom as written (the screens keep it within their steps); invalid
    // where the file sets none.
    QVariant zoom() const;
    // The maker's addresses; a missing file or address gives the shipped one.
    InfoLinks infoLinks() const;
    // The candidate's attempt history: the environment's file, the settings file's, or
    // history.sqlite in the user's data folder.
    QString historyFile() const;
    // A libpq connection string for a training room's class server; empty: none.
    QString classServer() const;

private:
    QVariant value(const char *key) const;

    QString m_file;
};
