#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

// One table of the class report: plain text with aligned columns for a terminal, or CSV for a
// spreadsheet.
class ReportTable final
{
public:
    ReportTable(QString title, QStringList headers, QList<bool> rightAligned);

    void addRow(const QStringList &cells);
    int rowCount() const { return int(m_rows.size()); }

    void writeText(QTextStream &out) const;
    // RFC 4180: fields with a comma, quote or line break are quoted, quotes doubled; CRLF lines.
    void writeCsv(QTextStream &out, bool withTitle) const;

private:
    QString m_title;
    QStringList m_headers;
    QList<bool> m_rightAligned;
    QList<QStringList> m_rows;
};
