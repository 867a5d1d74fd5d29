/*
 * Rewrites Jet SQL text into SQLite in two passes over the characters, copying quoted strings and
 * bracketed names through untouched.
 */
#include "JetDialect.h"

#include <QRegularExpression>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Index just past a quoted or bracketed span that opens at `from`.
qsizetype skipSpan(const QString &text, qsizetype from)
{
    const QChar open = text.at(from);
    const QChar close = open == u'[' ? QChar(u']') : open;
    qsizetype i = from + 1;
    while (i < text.size()) {
        if (text.at(i) == close) {
            // A doubled quote inside a string is an escaped quote, not the end.
            if (close != u']' && i + 1 < text.size() && text.at(i + 1) == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unclosed span runs to the end of the text, so everything after an unmatched quote is
    // copied unchanged.
    return i;
}

// Copies the text, swapping whole bare words Yes and No, in any case, for 1 and 0; a word touching
// a dot is a qualified name and is kept. Example: Mark1 = Yes AND t.No = 'No' becomes Mark1 = 1
// AND t.No = 'No'.
QString replaceYesNo(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == u'\'' || c == u'"' || c == u'[') {
            const qsizetype end = skipSpan(text, i);
            out += QStringView(text).mid(i, end - i);
            i = end;
        } else if (isWordChar(c)) {
            qsizetype end = i;
            while (end < text.size() && isWordChar(text.at(end)))
                ++end;
            const QStringView word = QStringView(text).mid(i, end - i);
            const bool qualified = (i > 0 && text.at(i - 1) == u'.')
                                   || (end < text.size() && text.at(end) == u'.');
            if (!qualified && word.compare(u"Yes", Qt::CaseInsensitive) == 0)
                out += u'1';
            else if (!qualified && word.compare(u"No", Qt::CaseInsensitive) == 0)
                out += u'0';
            else
                out += word;
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString unqualifySetTargets(const QString &text)
{
    static const QRegularExpression update(
        QStringLiteral(R"(^(\s*UPDATE\s+(?:\[[^\]]*\]|"[^"]*"|\w+)\s+SET\s+)(.*)$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = update.match(text);
    if (!m.hasMatch())
        return text;

    // A target is a name at the start of the list or after a comma, followed by '='.
    static const QRegularExpression target(
        QStringLiteral(R"((^|,)(\s*)(?:\[[^\]]*\]|"[^"]*"|\w+)\.((?:\[[^\]]*\]|"[^"]*"|\w+)\s*=))"));
    // Only the text after SET is edited. Example: UPDATE T SET T.Mark1 = 0, T.Mark2 = 1 WHERE ID =
    // 3 becomes UPDATE T SET Mark1 = 0, Mark2 = 1 WHERE ID = 3.
    QString assignments = m.captured(2);
    assignments.replace(target, QStringLiteral("\\1\\2\\3"));
    return m.captured(1) + assignments;
}

} // namespace

QString JetDialect::toSqlite(const QString &jet)
{
    // Yes/No go first. Done the other way, SET T.Yes = 1 would lose its qualifier, and the now
    // bare column Yes would then be turned into 1.
    return unqualifySetTargets(replaceYesNo(jet));
}
