/*
 * Loads one YAML source file and offers checked accessors that turn malformed content into
 * problems with 1-based line numbers instead of failing. load() must succeed before root() is
 * used. fields() then maps a node's keys, rejecting unknown and repeated ones, and text() and
 * number() take single values out of that map. Each accessor returns nothing on a problem, so
 * callers carry on and collect every problem in one pass.
 */
#include "SourceFile.h"

#include <QFile>

SourceFile::SourceFile(QString path)
    : m_path(std::move(path))
{
}

bool SourceFile::load()
{
    QFile file(m_path);
    if (!file.exists()) {
        m_problems.append({m_path, 0, QStringLiteral("the file is missing")});
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_problems.append({m_path, 0, QStringLiteral("the file cannot be read: %1").arg(file.errorString())});
        return false;
    }
    const QByteArray content = file.readAll();
    try {
        // The whole file is parsed at once; a syntax error yields one problem at the parser's mark
        // and leaves no usable root.
        m_root = YAML::Load(content.toStdString());
    } catch (const YAML::Exception &e) {
        addProblem(e.mark, QStringLiteral("YAML syntax error: %1").arg(QString::fromStdString(e.msg)));
        return false;
    }
    return true;
}

void SourceFile::addProblem(const YAML::Mark &mark, const QString &reason)
{
    m_problems.append({m_path, mark.is_null() ? 0 : mark.line + 1, reason});
}

QString SourceFile::scalarText(const YAML::Node &node)
{
    return QString::fromStdString(node.Scalar());
}

std::optional<SourceFields> SourceFile::fields(const YAML::Node &node, const QStringList &known,
                                               const QString &what)
{
    if (!node.IsMap()) {
        addProblem(node.Mark(), QStringLiteral("%1 must be a mapping of keys (%2)").arg(what, known.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    SourceFields result;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const YAML::Node key = it->first;
        // A key that is not plain text, such as a list, gets an empty name and is reported as
        // unknown.
        const QString name = key.IsScalar() ? scalarText(key) : QString();
        if (!known.contains(name)) {
            addProblem(key.Mark(), QStringLiteral("%1: unknown key \"%2\" (known keys: %3)")
                                       .arg(what, name, known.join(QStringLiteral(", "))));
        } else if (result.contains(name)) {
            // The parser keeps both copies of a repeated key; which one wins would be a guess.
            addProblem(key.Mark(), QStringLiteral("%1: key \"%2\" appears twice").arg(what, name));
        } else {
            result.insert(name, {key, it->second});
        }
    }
    return result;
}

std::optional<QString> SourceFile::text(const SourceFields &fields, const QString &key, const YAML::Node &owner,
                                        const QString &what)
{
    const auto found = fields.constFind(key);
    if (found == fields.cend()) {
        addProblem(owner.Mark(), QStringLiteral("%1: %2 is missing").arg(what, key));
        return std::nullopt;
    }
    const YAML::Node &value = found->value;
    if (!value.IsScalar() && !value.IsNull()) {
        addProblem(found->key.Mark(), QStringLiteral("%1: %2 must be text").arg(what, key));
        return std::nullopt;
    }
    // Surrounding whitespace is removed, so a value of only spaces, or a key with nothing after
    // it, counts as empty.
    const QString content = value.IsNull() ? QString() : scalarText(value).trimmed();
    if (content.isEmpty()) {
        addProblem(found->key.Mark(), QStringLiteral("%1: %2 is empty").arg(what, key));
        return std::nullopt;
    }
    return content;
}

std::optional<qint64> SourceFile::number(const SourceFields &fields, const QString &key, const YAML::Node &owner,
                                         const QString &what)
{
    const auto found = fields.constFind(key);
    if (found == fields.cend()) {
        addProblem(owner.Mark(), QStringLiteral("%1: %2 is missing").arg(what, key));
        return std::nullopt;
    }
    long long value = 0;
    // The conversion fails when anything is left after the digits, so 3.5 or ten is reported
    // rather than cut to a number.
    if (!found->value.IsScalar() || !YAML::convert<long long>::decode(found->value, value)) {
        addProblem(found->key.Mark(), QStringLiteral("%1: %2 must be a whole number").arg(what, key));
        return std::nullopt;
    }
    return qint64(value);
}
