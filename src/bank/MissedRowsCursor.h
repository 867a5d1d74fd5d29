#pragma once

#include "RecordCursor.h"

#include <vector>

// The rows of an exam's score statement, found without the statement's join, which looks up every
// question of the key table one by one. Instead the response and the key table are read side by
// side in ID order through their narrow marks indexes, and each pair of questions is judged by
// the statement's own condition. A pair holding a mark the engine compares in a way of its own
// (a fraction, a text) is put to the statement itself. The rows come in ID order; a record's
// fields are read from the statement only when the record is read.
class MissedRowsCursor final : public RecordCursor
{
public:
    enum class Opened {
        Yes,
        NotHere, // the bank lacks what the side-by-side reading needs; the statement counts alone
        Failed,
    };

    MissedRowsCursor(std::shared_ptr<BankConnection> bank, int exam);

    // Finds every row; the number of rows is known afterwards.
    Opened open();

    bool reach(qsizetype, bool) override { return true; }
    bool findEnd() override { return true; }
    bool count() override { return true; }
    bool read(qsizetype place, Row *row, const QVector<int> &marks) override;

private:
    enum class Verdict { Missed, Right, AskTheStatement };

    Opened failed(const QString &message);
    bool hasMarksIndex(const QString &table, bool *found);
    SqlStatement marksInOrder(const QString &table);
    static Verdict judge(const SqlStatement &response, const SqlStatement &key);
    bool askTheStatement(SqlStatement &statement, qint64 id, bool *missed);

    int m_exam;
    QString m_statement; // without its closing semicolon
    std::vector<qint64> m_ids;
};
