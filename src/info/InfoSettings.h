#pragma once

#include <QString>

// What a publisher sets for the information screens in the settings file beside the programs:
// the maker's web and mail addresses, and where the system-information tool is.
struct InfoSettings final
{
    QString helpPage;
    QString orderingPage;
    QString supportMail;
    QString salesMail;
    QString systemInfoPath; // empty: not set

    // The maker's home page: the help page's site.
    QString homePage() const;

    // Reads the file; a missing file or a missing address gives the shipped address.
    static InfoSettings read(const QString &settingsFile);
    // The settings file the bank password comes from.
    static QString defaultFile();
};
