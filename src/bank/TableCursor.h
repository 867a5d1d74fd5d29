#pragma once

#include "RecordCursor.h"

#include <map>

// A table's records in ascending ID order (rowid where it has no ID). It lists the row keys a
// chunk at a time as places are asked for, and reads a record by its key when it is wanted, so a
// table of 100,000 questions opens as fast as one of 58.
class TableCursor final : public RecordCursor
{
public:
    TableCursor(std::shared_ptr<BankConnection> bank, QString table);

    // Finds the table and its columns; a table that is not there is Damaged.
    bool open();
    QString table() const { return m_table; }

    bool reach(qsizetype place, bool toRead) override;
    bool findEnd() override;
    bool count() override;
    bool read(qsizetype place, Row *row, const QVector<int> &marks) override;
    qsizetype firstGone(qsizetype end, bool *failed) override;

    bool checkMarks(const QVector<int> &columns) override;
    // Proves, by a change that is always rolled back, that the file and its folder take writes;
    // from then on the bank commits through the write-ahead log.
    bool proveWritable(int markColumn) override;
    bool write(qsizetype place, const QVector<int> &columns, const QVariantList &values) override;

private:
    bool listKeys(qsizetype upTo); // -1: every key
    QString keyList() const;
    QString markProblem(const QVariant &id, const QString &column, const QVariant &mark) const;

    QString m_table;
    QString m_order;          // the column that orders the rows
    SqlStatement m_rowReader; // reads one row by key
    std::map<QVector<int>, SqlStatement> m_writers; // store marks of one row, by the columns written
    QVector<qint64> m_keys;   // the keys listed so far, in order
    bool m_allKeys = false;
};
