#pragma once

#include "RecordCursor.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

// A screen's place in a table (ascending ID order) or in a statement's rows, with the screen's
// controls bound to fields of the current record. Where the records are is its cursor's business
// (TableCursor, StatementCursor); the view keeps the place, the record shown, the bindings and
// the marks to write. A view with no bound control reads a record only when one of its fields is
// read. Views of one access mode on one bank share a connection; each keeps its own place.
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
    // The rows of the exam's score statement, the missed questions, in ID order. A bank whose
    // question tables lack their marks index runs the statement itself.
    bool openMissed(int exam, QString *error, const QString &bankPath = {});
    // Writes pending marks, then drops the connection. False when the write failed.
    bool close(QString *error = nullptr);
    bool isOpen() const { return m_cursor != nullptr; }
    Access access() const { return m_access; }

    // Moves are all or nothing: the changed marks of the current record are written first, then
    // the new record is read, and only then do the place, the record and the bound controls
    // change. A failed move returns false with lastError() and lastFailure() and leaves the view
    // where it was (marks that were written stay written).
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    // Moves to the first record and then `steps` times to the next, ending where those moves would
    // end and failing where they would fail (past the end, on a record gone since it was found; a
    // negative count runs past the end), but reading only the record it ends on.
    bool moveFirstThenNext(qsizetype steps);

    // The exact number of records, counted when first asked unless the view has already been to
    // its end; -1 with lastError() when the count failed.
    int recordCount();
    // Known from the moment the view opens, without counting.
    bool isEmpty() const { return size() == 0; }
    // 0-based place of the current record; -1 before the first, recordCount() after the last.
    int position() const { return int(m_position); }
    // An empty view is before the first and after the last record at once.
    bool isBeforeFirst() const { return m_position < 0 || size() == 0; }
    bool isAfterLast() const { return size() == 0 || (size() > 0 && m_position >= size()); }
    bool hasCurrent() const { return !isBeforeFirst() && !isAfterLast(); }

    QStringList fieldNames() const { return m_cursor ? m_cursor->columns() : QStringList(); }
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
    // Gives up marks that could not be stored: the controls show the stored record again.
    void discardPending();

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
    bool openStatement(const std::shared_ptr<BankConnection> &bank, const QString &statement, QString *error);
    std::shared_ptr<BankConnection> connectBank(Access access, const QString &bankPath, QString *error);
    // Takes the cursor, and the view stands on its first record, if any.
    bool standOnFirst(std::unique_ptr<RecordCursor> cursor, QString *error);
    qsizetype size() const { return m_cursor ? m_cursor->size() : 0; }
    bool moveTo(qsizetype position);
    bool hasLiveBindings() const;
    // The columns of the live mark bindings.
    QVector<int> boundMarks() const;
    bool readRow(qsizetype position, RecordCursor::Row *row);
    bool readCurrent();
    // The column of the record the bound controls show; null before it has been read.
    QVariant shown(int column) const;
    void showCurrent();
    int columnIndex(const QString &field) const { return m_cursor ? m_cursor->columnIndex(field) : -1; }
    bool fail(Failure failure, const QString &message, QString *error = nullptr);
    // The cursor's failure; `unreadable` is what a bank that could not be read means here.
    bool failOver(const RecordCursor &cursor, Failure unreadable, QString *error = nullptr);
    bool failOpen(Failure failure, const QString &message, QString *error);

    Access m_access = Access::ReadOnly;
    // Null while closed: a closed view is empty.
    std::unique_ptr<RecordCursor> m_cursor;
    RecordCursor::Row m_current;
    // The place whose row m_current holds. Off either end it still holds the row just left,
    // so that stepping back onto it cannot fail.
    qsizetype m_currentPlace = -1;
    QVector<Binding> m_bindings;
    qsizetype m_position = -1;
    QString m_lastError;
    Failure m_lastFailure = Failure::None;
};
