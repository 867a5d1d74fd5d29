/*
 * Carries out the write-then-rename scheme: the constructor picks an unused hidden name beside the
 * target, the caller writes there, and commit() renames that file over the target. If commit()
 * never succeeds, the destructor deletes the temporary file and its -journal companion.
 */
#include "PendingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path nativePath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString journalOf(const QString &path)
{
    return path + QStringLiteral("-journal");
}

} // namespace

PendingFile::PendingFile(const QString &target)
    : m_target(target)
{
    const QFileInfo info(target);
    const QDir folder = info.absoluteDir();
    // A name is also rejected when its journal exists, so discard() never removes a journal that
    // belongs to another file; target bank.db gives a name such as .bank.db.0a3f91c2.tmp.
    do {
        // A leading dot keeps the half-written file out of plain listings and globs.
        m_path = folder.filePath(QStringLiteral(".%1.%2.tmp")
                                     .arg(info.fileName())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(m_path) || QFileInfo::exists(journalOf(m_path)));
}

PendingFile::~PendingFile()
{
    if (!m_committed)
        discard();
}

bool PendingFile::commit(QString *error)
{
    std::error_code code;
    // The rename replaces an existing target; on failure the temporary file stays until the
    // destructor removes it.
    std::filesystem::rename(nativePath(m_path), nativePath(m_target), code);
    if (code) {
        if (error)
            *error = QStringLiteral("%1 could not be put in place: %2")
                         .arg(QDir::toNativeSeparators(m_target), QString::fromLocal8Bit(code.message()));
        return false;
    }
    m_committed = true;
    return true;
}

void PendingFile::discard()
{
    for (const QString &path : {m_path, journalOf(m_path)}) {
        // A removal failure is only warned about, since the destructor has no way to report it.
        if (QFileInfo::exists(path) && !QFile::remove(path))
            qWarning("A temporary file could not be removed: %s", qPrintable(QDir::toNativeSeparators(path)));
    }
}
