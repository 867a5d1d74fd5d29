/*
 * Mirrors the .png pictures under one folder into another at the same relative paths, writing only
 * those whose copy is missing or differs. Each picture is read whole, compared byte for byte with
 * the existing copy, and written through PendingFile, so a half-written copy never replaces a good
 * one. The first failure stops the walk and leaves its message in `error`; pictures copied before
 * it stay in place.
 */
#include "ExhibitFolder.h"

#include "PendingFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool readAll(const QString &path, QByteArray *content, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    *content = file.readAll();
    return true;
}

bool sameContent(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // The size test comes first and short-circuits, so a copy of another length is never read; a
    // missing or unreadable destination counts as different.
    return file.open(QIODevice::ReadOnly) && file.size() == content.size() && file.readAll() == content;
}

bool writeAll(const QString &path, const QByteArray &content, QString *error)
{
    PendingFile pending(path);
    QFile file(pending.path());
    // A failed flush is reported before any rename, and the PendingFile destructor then removes
    // the partial temporary file.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush()) {
        *error = QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    file.close();
    return pending.commit(error);
}

} // namespace

bool ExhibitFolder::copyPictures(const QString &from, const QString &to, int *copied, QString *error)
{
    *copied = 0;
    const QDir source(from);
    const QDir target(to);
    if (!source.exists())
        return true; // a bank without exhibits ships no folder for them
    // Subfolders are walked too, so from/a/b.png lands at to/a/b.png.
    QDirIterator it(from, {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString picture = it.next();
        const QString relative = source.relativeFilePath(picture);
        const QString destination = target.filePath(relative);
        QByteArray content;
        if (!readAll(picture, &content, error))
            return false;
        if (sameContent(destination, content))
            continue;
        // mkpath also succeeds when the folder already exists, so only a real failure stops the
        // copy.
        if (!QDir().mkpath(QFileInfo(destination).absolutePath())) {
            *error = QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(QFileInfo(destination).absolutePath()));
            return false;
        }
        if (!writeAll(destination, content, error))
            return false;
        ++*copied;
    }
    return true;
}
