#pragma once

#include "BankConnection.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// A screen's cursor over a table (ascending ID order) or over a statement's rows, with the
// screen's controls bound to fields of the current record. A large table or result opens at
// once: a table view lists its row keys a chunk at a time as it moves and reads the current row
// when it gets there; a statement view holds a window of rows around its place. A view with no
// bound control reads a record only when one of its fields is read. Nothing keeps a statement
// running between calls, so no view holds a lock that would stop another program writing.
// Views of one access mode on one bank share a connection; each keeps its own place.
class RecordView final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordView)

public:
    enum class Access { ReadOnly, Editable };
    // What the last failed call could not do.
    enum class Failure {
        None,
        Open,        // the bank or the table could not be opened
        Damaged,     // the bank is not as the program needs it (a missing column, a bad mark)
        NotWritable, // an editable view's table cannot be written
        Read,        // a move could not read the record it was going to
        Write,       // the changed marks of the current record could not be stored
    };
    Q_ENUM(Failure)

    explicit RecordView(QObject *parent = nullptr);
    // Destruction never writes: pending marks are stored only by a move, writePending or close.
    ~RecordView() override;

    // Open on a whole table, or on a statement's rows (always read-only). The view then stands
    // on its first record. On failure the view is empty and the error says why. A table view
    // checks that every bound field exists and that every bound mark is Yes or No; an editable
    // view also proves that its table can be written.
    bool openTable(const QString &table, Access access, QString *error, const QString &bankPath = {});
    bool openQuery(const QString &statement, QString *error, const QString &bankPath = {});
    // Writes pending marks, then drops the connection. False when the write failed.
    bool close(QString *error = nullptr);
    bool isOpen() const { return m_bank != nullptr; }
    Access access() const { return m_access; }

    // Moves are all or nothing: the changed marks of the current record are written first, then
    // the new record is read, and only then do the place, the record and the bound controls
    // change. A failed move returns false with lastError() and lastFailure() and leaves the view
    // where it was (marks that were written stay written).
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();

    // The exact number of records, counted when first asked unless the view has already been to
    // its end; -1 with lastError() when the count failed.
    int recordCount();
    // Known from the moment the view opens, without counting.
    bool isEmpty() const { return m_size == 0; }
    // 0-based place of the current record; -1 before the first, recordCount() after the last.
    int position() const { return int(m_position); }
    // An empty view is before the first and after the last record at once.
    bool isBeforeFirst() const { return m_position < 0 || m_size == 0; }
    bool isAfterLast() const { return m_size == 0 || (m_size > 0 && m_position >= m_size); }
    bool hasCurrent() const { return !isBeforeFirst() && !isAfterLast(); }

    QStringList fieldNames() const { return m_columns; }
    bool hasField(const QString &name) const;
    // The field of the current record; a field without a value is a null QVariant, and so is one
    // of a record that could not be read (lastError() says why).
    QVariant value(const QString &field);
    QString text(const QString &field) { return value(field).toString(); }

    // A bound control shows its field whenever the view reaches a record. Text controls are
    // set through a text property ("plainText", "text"); marks through "checked".
    void bindText(QObject *control, const QByteArray &property, const QString &field);
    void bindMark(QObject *control, const QString &field);
    bool hasPendingMarks() const;
    // Stores the changed marks of the current record without moving.
    bool writePending(QString *error = nullptr);

    // Checks that every row of the view's table holds Yes or No in each of these mark fields.
    bool checkMarks(const QStringList &fields, QString *error = nullptr);

    QString lastError() const { return m_lastError; }
    Failure lastFailure() const { return m_lastFailure; }

private:
    struct Binding {
        QPointer<QObject> control;
        QByteArray property;
        QString field;
        bool mark;
    };

    void reset();
    bool connectBank(Access access, const QString &bankPath, QString *error);
    // The view stands on its first record, if any.
    bool standOnFirst(QString *error);
    void loadColumns(SqlStatement &statement);
    bool checkBindings(QString *error);
    bool proveWritable(QString *error);
    bool moveTo(qsizetype position);
    bool hasLiveBindings() const;
    // Learns whether there is a record at `place`, listing keys or fetching rows as needed; after
    // it, either the record is known to exist or m_size is known and not above `place`.
    bool reach(qsizetype place);
    bool listKeys(qsizetype upTo); // -1: every key
    // The rows from `start` on, at most `rows` of them (-1: all); invalid, with lastError(), on failure.
    SqlStatement page(const QString &select, qsizetype rows, qsizetype start);
    bool fetchWindow(qsizetype place);
    bool countRecords();
    bool readRow(qsizetype position, QVector<QVariant> *row);
    bool readCurrent();
    // The column of the record the bound controls show; null before it has been read.
    QVariant shown(int column) const;
    void showCurrent();
    int columnIndex(const QString &field) const;
    QString markProblem(const QVariant &id, const QString &field, const QVariant &mark) const;
    QString unreadable(const QString &why) const;
    QString engineProblem(const QString &what, const SqlStatement &statement) const;
    bool fail(Failure failure, const QString &message, QString *error = nullptr);
    bool failOpen(Failure failure, const QString &message, QString *error);

    std::shared_ptr<BankConnection> m_bank;
    Access m_access = Access::ReadOnly;
    // Table views
    QString m_table;
    QString m_order;          // the column that orders the rows
    SqlStatement m_rowReader; // reads one row by key
    QVector<qint64> m_keys;   // the keys listed so far, in order
    bool m_allKeys = false;
    // Statement views
    QString m_statement;                 // without its closing semicolon
    QVector<QVector<QVariant>> m_window; // rows from m_windowStart on
    qsizetype m_windowStart = 0;

    QVector<QVariant> m_current;
    // The place whose row m_current holds. Off either end it still holds the row just left,
    // so that stepping back onto it cannot fail.
    qsizetype m_currentPlace = -1;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // lower-case name to column
    QVector<Binding> m_bindings;
    // The number of records once known (the end was reached or they were counted); -1 before.
    // A closed view is empty.
    qsizetype m_size = 0;
    qsizetype m_position = -1;
    QString m_lastError;
    Failure m_lastFailure = Failure::None;
};
