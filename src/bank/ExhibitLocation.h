#pragma once

#include <QDir>
#include <QString>

#include <optional>

// Where a question's exhibit picture lies: its diagram1 text names a file relative to the
// bank's folder, and only a file inside that folder (after `..` and links are resolved) is one.
// A bank is data; it must not make the program open whatever file it names.
class ExhibitLocation final
{
public:
    enum class Problem { None, Absolute, OutsideFolder, Missing };

    // The picture's full path, or nothing with the problem and a reason for the candidate.
    static std::optional<QString> resolve(const QString &diagram, const QDir &bankFolder, Problem *problem = nullptr,
                                          QString *reason = nullptr);
};
