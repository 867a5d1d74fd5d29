#pragma once

#include <QString>

struct InstallReport final
{
    enum class Outcome { Installed, Replaced, UpToDate, Kept, Failed };

    Outcome outcome = Outcome::Failed;
    QString message; // what was done, or why nothing could be
    QString warning; // set when a bank was kept that the caller may have wanted replaced
};

// Puts a built bank and its exhibit pictures into the folder the program runs in, without
// ever silently discarding an installed bank that holds a candidate's ticks.
class BankInstaller final
{
public:
    static constexpr const char *ExhibitFolderName = "exhibits";

    BankInstaller(QString fromDir, QString toDir, bool replace);

    InstallReport install() const;

private:
    InstallReport copy(InstallReport::Outcome outcome, const QString &what) const;
    QString replaceCommand() const;

    QString m_from;
    QString m_to;
    bool m_replace;
};
