/*
 * Holds one report table's title, headers, per-column alignment and rows, and writes them out as
 * aligned text or as CSV. Rows are stored exactly as given. In text, columns beyond the headers
 * are dropped and missing cells print empty. CSV writes each row as it is.
 */
#include "ReportTable.h"

#include <QTextStream>

#include <algorithm>

namespace {

QString csvField(const QString &field)
{
    static const QString special = QStringLiteral(",\"\r\n");
    // A field is quoted only when it holds a comma, quote, CR or LF. For example, a,"b becomes
    // "a,""b".
    if (std::none_of(field.begin(), field.end(), [](QChar c) { return special.contains(c); }))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void writeCsvRow(QTextStream &out, const QStringList &cells)
{
    QStringList fields;
    for (const QString &cell : cells)
        fields << csvField(cell);
    out << fields.join(QLatin1Char(',')) << "\r\n";
}

} // namespace

ReportTable::ReportTable(QString title, QStringList headers, QList<bool> rightAligned)
    : m_title(std::move(title))
    , m_headers(std::move(headers))
    , m_rightAligned(std::move(rightAligned))
{
}

void ReportTable::addRow(const QStringList &cells)
{
    // Row length is not checked against the headers here.
    m_rows << cells;
}

void ReportTable::writeText(QTextStream &out) const
{
    out << m_title << '\n';
    // An empty table prints only its title and a placeholder, with no header or dashes.
    if (m_rows.isEmpty()) {
        out << "  (nothing yet)\n";
        return;
    }
    // Each column is as wide as its longest cell, header included.
    QList<qsizetype> widths;
    for (const QString &header : m_headers)
        widths << header.size();
    for (const QStringList &row : m_rows) {
        for (qsizetype column = 0; column < row.size() && column < widths.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    auto writePadded = [&](const QStringList &cells) {
        QStringList parts;
        for (qsizetype column = 0; column < widths.size(); ++column) {
            const QString cell = cells.value(column);
            // A missing cell prints empty, and a column without an alignment entry is
            // left-aligned.
            parts << (m_rightAligned.value(column) ? cell.rightJustified(widths[column]) : cell.leftJustified(widths[column]));
        }
        QString line = QStringLiteral("  ") + parts.join(QStringLiteral("  "));
        // Trailing blanks from padding or empty last cells are cut, so lines never end in spaces.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out << line << '\n';
    };
    writePadded(m_headers);
    QStringList rules;
    for (qsizetype width : widths)
        rules << QString(width, QLatin1Char('-'));
    // A row of dashes as wide as each column sits under the headers.
    writePadded(rules);
    for (const QStringList &row : m_rows)
        writePadded(row);
}

void ReportTable::writeCsv(QTextStream &out, bool withTitle) const
{
    // The title, when written, is a one-field row before the headers.
    if (withTitle)
        writeCsvRow(out, {m_title});
    writeCsvRow(out, m_headers);
    for (const QStringList &row : m_rows)
        writeCsvRow(out, row);
}
