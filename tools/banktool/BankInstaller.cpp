/*
 * Installs a built bank file and its exhibit pictures from one folder into another, deciding from
 * the contents of both banks whether to copy, keep or refuse. install() first reads the built bank
 * and fails if it is missing or unreadable. It then compares the installed bank's digest and tick
 * count with the built bank, and calls copy() only when the target has no bank, when --replace is
 * set, when the installed bank is unreadable and --replace is set, or when the banks differ and
 * the installed one holds no ticks. copy() makes the folder, copies into a PendingFile, removes
 * stale journal files, commits, and then copies the pictures. Every path returns an InstallReport;
 * a kept bank's warning carries the command that would force the replacement.
 */
#include "BankInstaller.h"

#include "BankContent.h"
#include "ExhibitFolder.h"
#include "PendingFile.h"

#include "bank/BankConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The bank's full path inside a folder, using the file name that BankConnection defines.
QString bankIn(const QString &folder)
{
    return QDir(folder).filePath(QString::fromLatin1(BankConnection::FileName));
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Singular only for exactly one, so 1 gives "1 tick" and 0 or 3 give "0 ticks" or "3 ticks".
QString ticksText(int ticks)
{
    return ticks == 1 ? QStringLiteral("1 tick") : QStringLiteral("%1 ticks").arg(ticks);
}

// A failure report whose message is the reason and whose warning is empty.
InstallReport failed(const QString &message)
{
    return {InstallReport::Outcome::Failed, message, {}};
}

} // namespace

BankInstaller::BankInstaller(QString fromDir, QString toDir, bool replace)
    : m_from(std::move(fromDir)), m_to(std::move(toDir)), m_replace(replace)
{
}

// Both folders are shown with native separators so the command can be pasted as it stands; only
// the warnings of Kept reports use it.
QString BankInstaller::replaceCommand() const
{
    return QStringLiteral("quorvane-bank install --from %1 --to %2 --replace").arg(native(m_from), native(m_to));
}

InstallReport BankInstaller::install() const
{
    const QString built = bankIn(m_from);
    const QString installed = bankIn(m_to);
    // A missing built bank fails before anything in the target folder is read or touched.
    if (!QFileInfo::exists(built))
        return failed(QStringLiteral("there is no built bank at %1").arg(native(built)));
    QString error;
    // BankContent::read fills error, and that text becomes the whole failure message.
    const std::optional<BankContent> builtContent = BankContent::read(built, &error);
    if (!builtContent)
        return failed(error);
    // With no installed bank there is nothing to lose, so no contents are compared.
    if (!QFileInfo::exists(installed))
        return copy(InstallReport::Outcome::Installed, QStringLiteral("installed %1").arg(native(installed)));

    // The same error string is reused, so the installed bank's read error replaces the built
    // bank's (which was empty on success).
    const std::optional<BankContent> installedContent = BankContent::read(installed, &error);
    if (!installedContent) {
        // Its ticks cannot be counted, so without --replace the bank is kept. The outcome is Kept,
        // not Failed, so the tool still exits with success and prints the warning.
        if (!m_replace) {
            InstallReport report{InstallReport::Outcome::Kept, QStringLiteral("kept %1").arg(native(installed)), {}};
            report.warning = QStringLiteral("the installed bank %1 cannot be read (%2), so it may hold a candidate's "
                                            "answers; it was kept. To replace it, run: %3")
                                 .arg(native(installed), error, replaceCommand());
            return report;
        }
        return copy(InstallReport::Outcome::Replaced, QStringLiteral("replaced the unreadable bank %1").arg(native(installed)));
    }
    const int ticks = installedContent->ticks;
    // --replace overrides every check below it, identical digests included; with 3 ticks the
    // message reads "...discarded its 3 ticks, as --replace asked".
    if (m_replace) {
        return copy(InstallReport::Outcome::Replaced,
                    ticks > 0 ? QStringLiteral("replaced %1 and discarded its %2, as --replace asked")
                                    .arg(native(installed), ticksText(ticks))
                              : QStringLiteral("replaced %1").arg(native(installed)));
    }
    // Same digest: the bank file is not rewritten, so any ticks survive, but the pictures are
    // still copied into the target's exhibits folder.
    if (installedContent->digest == builtContent->digest) {
        int pictures = 0;
        if (!ExhibitFolder::copyPictures(QDir(m_from).filePath(QString::fromLatin1(ExhibitFolderName)),
                                         QDir(m_to).filePath(QString::fromLatin1(ExhibitFolderName)), &pictures, &error))
            return failed(error);
        // The first arg() fills %1 and %2 and the second fills %3; for example, with 2 ticks this
        // gives "X already holds the built questions and keeps a candidate's 2 ticks; updated N
        // exhibit pictures".
        return {InstallReport::Outcome::UpToDate,
                QStringLiteral("%1 already holds the built questions%2; updated %3 exhibit pictures")
                    .arg(native(installed),
                         ticks > 0 ? QStringLiteral(" and keeps a candidate's %1").arg(ticksText(ticks)) : QString())
                    .arg(pictures),
                {}};
    }
    // Different questions with ticks: replacing would lose a candidate's answers, so the bank is
    // kept unless --replace was given.
    if (ticks > 0) {
        InstallReport report{InstallReport::Outcome::Kept, QStringLiteral("kept %1").arg(native(installed)), {}};
        report.warning = QStringLiteral("the installed bank %1 differs from the built bank but holds a candidate's "
                                        "answers (%2), so it was kept. To replace it and lose those answers, "
                                        "run: %3")
                             .arg(native(installed), ticksText(ticks), replaceCommand());
        return report;
    }
    // Different questions and no ticks: nothing is lost by replacing.
    return copy(InstallReport::Outcome::Replaced,
                QStringLiteral("replaced %1, which differed from the built bank and held no ticks").arg(native(installed)));
}

InstallReport BankInstaller::copy(InstallReport::Outcome outcome, const QString &what) const
{
    const QString built = bankIn(m_from);
    const QString installed = bankIn(m_to);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_to))
        return failed(QStringLiteral("the folder %1 cannot be made").arg(native(m_to)));

    PendingFile pending(installed);
    // QFile::copy does not overwrite an existing file, so the copy fails if something already sits
    // at the pending path.
    if (!QFile::copy(built, pending.path()))
        return failed(QStringLiteral("%1 cannot be copied to %2").arg(native(built), native(m_to)));
    // A journal or a log left by a crash of the old bank would be played into the new one when it opens.
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString stale = installed + QLatin1String(suffix);
        if (QFileInfo::exists(stale) && !QFile::remove(stale))
            return failed(QStringLiteral("the stale file %1 cannot be removed").arg(native(stale)));
    }
    QString error;
    if (!pending.commit(&error))
        return failed(error);

    int pictures = 0;
    // Pictures are copied only after the commit, so a failure here reports Failed even though the
    // bank file has already been replaced.
    if (!ExhibitFolder::copyPictures(QDir(m_from).filePath(QString::fromLatin1(ExhibitFolderName)),
                                     QDir(m_to).filePath(QString::fromLatin1(ExhibitFolderName)), &pictures, &error))
        return failed(error);
    // "what" comes first, for example "installed X from Y; copied 5 exhibit pictures".
    return {outcome, QStringLiteral("%1 from %2; copied %3 exhibit pictures").arg(what, native(built)).arg(pictures), {}};
}
