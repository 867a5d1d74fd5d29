#pragma once

#include "SqliteHandles.h"

#include <QString>
#include <QVariant>

// One prepared statement. Values are bound, never pasted into the text.
class SqlStatement final
{
public:
    enum class Step { Row, Done, Error };

    SqlStatement() = default;
    SqlStatement(sqlite3 *db, StatementHandle statement);

    bool isValid() const { return m_statement != nullptr; }

    bool bind(int index, const QVariant &value); // index from 1
    Step step();
    // Binds the values in order and runs a statement that returns no rows.
    bool run(const QVariantList &values, QString *error);
    // Releases the statement's read lock, so other connections can write.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QString columnTable(int column) const;
    QString columnOrigin(int column) const;
    QVariant value(int column) const; // a NULL reads as a null QVariant
    qint64 integer(int column) const;
    // The engine's storage class of the column's value (SQLITE_INTEGER, SQLITE_NULL and so on),
    // and the value itself where it is an integer: one call to the engine rather than two.
    int storageClass(int column, qint64 *integerValue) const;

    QString errorString() const;
    int errorCode() const; // the engine's extended result code

private:
    sqlite3 *m_db = nullptr;
    StatementHandle m_statement;
};
