/*
 * Turns a question's picture name into a canonical path only when the file lies inside the bank's
 * folder. Each refusal goes through refuse(), which fills the optional problem and the translated
 * reason and returns nullopt.
 */
#include "ExhibitLocation.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

std::optional<QString> refuse(ExhibitLocation::Problem what, const char *why, ExhibitLocation::Problem *problem,
                              QString *reason)
{
    if (problem)
        *problem = what;
    if (reason)
        *reason = QCoreApplication::translate("ExhibitLocation", why);
    return std::nullopt;
}

} // namespace

std::optional<QString> ExhibitLocation::resolve(const QString &diagram, const QDir &bankFolder, Problem *problem,
                                                QString *reason)
{
    // A leading backslash or a drive letter such as C: is refused on every platform, whatever
    // isAbsolutePath says there.
    if (QDir::isAbsolutePath(diagram) || diagram.startsWith(u'\\') || (diagram.size() > 1 && diagram.at(1) == u':'))
        return refuse(Problem::Absolute, "The picture must be named relative to the question bank's folder.", problem,
                      reason);
    const QFileInfo file(bankFolder.absoluteFilePath(diagram));
    const QString folder = bankFolder.canonicalPath();
    // Judged by where the name really leads, so that neither ".." nor a link leaves the folder.
    const auto inside = [](const QString &path, const QString &root) {
        return !root.isEmpty() && path.startsWith(root + u'/');
    };
    const bool exists = file.exists();
    // The first test works on the cleaned name, so pics/../../x.png is caught even when it is
    // absent; the second uses the link-resolved path of an existing file. An empty name resolves
    // to the folder itself and is refused.
    if (!inside(QDir::cleanPath(file.absoluteFilePath()), QDir::cleanPath(bankFolder.absolutePath()))
        || (exists && !inside(file.canonicalFilePath(), folder)))
        return refuse(Problem::OutsideFolder, "The picture lies outside the question bank's folder.", problem, reason);
    if (!exists)
        return refuse(Problem::Missing, "File not found.", problem, reason);
    if (problem)
        *problem = Problem::None;
    return file.canonicalFilePath();
}
