#pragma once

#include "BankConnection.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// Where the records of one source are, by place from 0, and what each holds. A record view moves
// over a cursor; what the screen shows, and which of its marks changed, are the view's business.
// Nothing keeps a statement running between calls, so no cursor holds a lock that would stop
// another program writing.
class RecordCursor
{
    Q_DECLARE_TR_FUNCTIONS(RecordView)
    Q_DISABLE_COPY_MOVE(RecordCursor)

public:
    using Row = QVector<QVariant>;
    // Why the last call failed: the bank could not be read, or it is not as the program needs it.
    enum class Fault { Unreadable, Damaged };

    virtual ~RecordCursor();

    const QStringList &columns() const { return m_columns; }
    // The column of a field named in any case; -1 if there is none.
    int columnIndex(const QString &field) const { return m_columnIndex.value(field.toLower(), -1); }
    // The number of records once known; -1 before.
    qsizetype size() const { return m_size; }

    // Learns whether there is a record at `place`: afterwards either it is known to exist, or
    // size() is known and not above `place`. `toRead` says the record is about to be read.
    virtual bool reach(qsizetype place, bool toRead) = 0;
    // Makes size() known, the cheapest way this kind of source can.
    virtual bool findEnd() = 0;
    // Counts the records.
    virtual bool count() = 0;
    // The record at a place known to exist. `marks` are columns that must hold Yes or No.
    virtual bool read(qsizetype place, Row *row, const QVector<int> &marks) = 0;
    // The first of the places before `end` whose record, found earlier, could no longer be read
    // (error() says so); -1 when all still can (a cursor that holds its rows always can), and on
    // a failure to tell, which sets `failed`.
    virtual qsizetype firstGone(qsizetype end, bool *failed);

    // A source with stored marks checks them all, proves it can be written, and stores marks of
    // one record; the others have nothing to check and are never written.
    virtual bool checkMarks(const QVector<int> &columns);
    virtual bool proveWritable(int markColumn);
    virtual bool write(qsizetype place, const QVector<int> &columns, const QVariantList &values);

    QString error() const { return m_error; }
    Fault fault() const { return m_fault; }

protected:
    explicit RecordCursor(std::shared_ptr<BankConnection> bank);

    BankConnection &bank() const { return *m_bank; }
    // Takes the names of a prepared statement's columns; a bare name that it holds twice is told
    // apart by its table.
    void loadColumns(const SqlStatement &statement);
    bool fail(const QString &message, Fault fault = Fault::Unreadable);
    QString unreadable(const QString &why) const;
    QString engineProblem(const SqlStatement &statement) const;
    // The rows of `select` from `start` on, at most `rows` of them (-1: all); invalid on failure.
    SqlStatement page(const QString &select, qsizetype rows, qsizetype start);
    // Sets the size from `countQuery`, a SELECT of one count.
    bool countWith(const QString &countQuery);
    // A statement as it can be nested in another.
    static QString withoutClosingSemicolon(QString statement);

    qsizetype m_size = -1;

private:
    std::shared_ptr<BankConnection> m_bank; // outlives the statements of the kinds below
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // lower-case name to column
    QString m_error;
    Fault m_fault = Fault::Unreadable;
};
