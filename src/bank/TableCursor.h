#pragma once

#include "RecordCursor.h"

#include <map>

// A table's records in ascending ID order (rowid where it has no ID). It finds the row key of a
// place from the bank's count where the IDs run without a gap, and otherwise lists the keys a
// chunk at a time as places are asked for; it reads a record by its key when it is wanted, so a
// table of 100,000 questions opens, and is walked to its end, as fast as one of 58.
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
    // A table whose IDs are its row keys and run without a gap over as many rows as the bank
    // counts: the key at a place is the first ID plus the place, so no key is listed. `size` is
    // -1 where the table is not such a span.
    bool findSpan(qint64 *first, qsizetype *size);
    bool idIsRowKey(bool *isKey);
    qint64 keyAt(qsizetype place) const { return m_spanned ? m_spanFirst + place : m_keys.at(place); }
    // From here on the span's keys are held as a list, as found at the start.
    void listSpan();
    bool listKeys(qsizetype upTo); // -1: every key
    QString keyList() const;
    QString markProblem(const QVariant &id, const QString &column, const QVariant &mark) const;

    QString m_table;
    QString m_order;          // the column that orders the rows
    SqlStatement m_rowReader; // reads one row by key
    std::map<QVector<int>, SqlStatement> m_writers; // store marks of one row, by the columns written
    QVector<qint64> m_keys;   // the keys listed so far, in order
    bool m_allKeys = false;
    bool m_spanned = false;
    qint64 m_spanFirst = 0;
};
