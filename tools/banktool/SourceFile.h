#pragma once

#include "SourceProblem.h"

#include <yaml-cpp/yaml.h>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One key of a YAML mapping with its value; the key's line is where problems about it point.
struct SourceField final
{
    YAML::Node key;
    YAML::Node value;
};

using SourceFields = QHash<QString, SourceField>;

// One YAML source being read. Every problem found is kept with the file name and the line,
// so one run can report all of them.
class SourceFile final
{
    Q_DISABLE_COPY_MOVE(SourceFile)

public:
    explicit SourceFile(QString path);

    // False when the file is missing, unreadable or not valid YAML; the problem is recorded.
    bool load();
    const YAML::Node &root() const { return m_root; }
    QString path() const { return m_path; }

    void addProblem(const YAML::Mark &mark, const QString &reason);
    const QList<SourceProblem> &problems() const { return m_problems; }
    bool hasProblems() const { return !m_problems.isEmpty(); }

    // The keys of a mapping. Unknown and repeated keys are problems; nullopt when `node` is no
    // mapping at all (`what` names it in the problem).
    std::optional<SourceFields> fields(const YAML::Node &node, const QStringList &known, const QString &what);

    // A required text field, trimmed. Missing, empty or non-text values are problems
    // reported at `owner` (the mapping) or at the key.
    std::optional<QString> text(const SourceFields &fields, const QString &key, const YAML::Node &owner,
                                const QString &what);
    // A required whole number.
    std::optional<qint64> number(const SourceFields &fields, const QString &key, const YAML::Node &owner,
                                 const QString &what);

    static QString scalarText(const YAML::Node &node);

private:
    QString m_path;
    YAML::Node m_root;
    QList<SourceProblem> m_problems;
};
