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
// screen's controls bound to fields of the current record. A table view keeps only the row
// keys and reads the current row when it gets there, so a large table opens at once.
class RecordView final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordView)

public:
    enum class Access { ReadOnly, Editable };

    explicit RecordView(QObject *parent = nullptr);
    ~RecordView() override;

    // Open on a whole table, or on a statement's rows (always read-only). The view then stands
    // on its first record. On failure the view is empty and the error says why.
    bool openTable(const QString &table, Access access, QString *error, const QString &bankPath = {});
    bool openQuery(const QString &statement, QString *error, const QString &bankPath = {});
    // Writes pending marks, then drops the connection. False when the write failed.
    bool close(QString *error = nullptr);
    bool isOpen() const { return m_bank != nullptr; }
    Access access() const { return m_access; }

    // Moves. A move that leaves a record first writes its changed marks; when that write fails
    // the view stays where it was and the move returns false with lastError().
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();

    int recordCount() const { return int(m_size); }
    // 0-based place of the current record; -1 before the first, recordCount() after the last.
    int position() const { return int(m_position); }
    // An empty view is before the first and after the last record at once.
    bool isBeforeFirst() const { return m_position < 0 || m_size == 0; }
    bool isAfterLast() const { return m_position >= m_size || m_size == 0; }
    bool hasCurrent() const { return !isBeforeFirst() && !isAfterLast(); }

    QStringList fieldNames() const { return m_columns; }
    bool hasField(const QString &name) const;
    // The field of the current record; a field without a value is a null QVariant.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }

    // A bound control shows its field whenever the view reaches a record. Text controls are
    // set through a text property ("plainText", "text"); marks through "checked".
    void bindText(QObject *control, const QByteArray &property, const QString &field);
    void bindMark(QObject *control, const QString &field);
    bool hasPendingMarks() const;
    // Stores the changed marks of the current record without moving.
    bool writePending(QString *error = nullptr);

    QString lastError() const { return m_lastError; }

private:
    struct Binding {
        QPointer<QObject> control;
        QByteArray property;
        QString field;
        bool mark;
    };

    void reset();
    bool connectBank(Access access, const QString &bankPath, QString *error);
    // The view holds `size` records now; it stands on the first, if any.
    bool standOnFirst(qsizetype size, QString *error);
    bool loadColumns(SqlStatement &statement);
    bool moveTo(qsizetype position);
    bool readCurrent();
    void showCurrent();
    int columnIndex(const QString &field) const;
    bool fail(const QString &message, QString *error);
    bool failOpen(const QString &message, QString *error);

    std::unique_ptr<BankConnection> m_bank;
    Access m_access = Access::ReadOnly;
    QString m_table;
    SqlStatement m_rowReader; // table views: reads one row by key
    QVector<qint64> m_keys;   // table views
    QVector<QVector<QVariant>> m_rows; // statement views
    QVector<QVariant> m_current;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // lower-case name to column
    QVector<Binding> m_bindings;
    qsizetype m_size = 0;
    qsizetype m_position = -1;
    QString m_lastError;
};
