#pragma once

#include <QString>

// What a publisher sets for the information screens: the maker's web and mail addresses, and
// where the system-information tool is.
struct InfoLinks final
{
    QString helpPage;
    QString orderingPage;
    QString supportMail;
    QString salesMail;
    QString systemInfoPath; // empty: not set

    // The maker's home page: the help page's site.
    QString homePage() const;
};
