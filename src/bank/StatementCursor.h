#pragma once

#include "RecordCursor.h"

// A statement's rows in the order it returns them. It holds a window of rows around the place
// asked for; a result of any sensible size is read once, when the cursor opens, and then stays as
// it was then (as a screen that loads once expects). Its rows are never written.
class StatementCursor final : public RecordCursor
{
public:
    StatementCursor(std::shared_ptr<BankConnection> bank, const QString &statement);

    // Prepares the statement as written, so that twin names keep their tables.
    bool open();

    bool reach(qsizetype place, bool toRead) override;
    bool findEnd() override;
    bool count() override;
    bool read(qsizetype place, Row *row, const QVector<int> &marks) override;

private:
    bool fetchWindow(qsizetype place);
    bool inWindow(qsizetype place) const { return place >= m_windowStart && place < m_windowStart + m_window.size(); }

    QString m_statement;   // without its closing semicolon
    QVector<Row> m_window; // rows from m_windowStart on
    qsizetype m_windowStart = 0;
};
