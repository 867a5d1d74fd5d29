/*
 * Wraps one prepared statement together with its connection. Values are bound by type, rows are
 * stepped and read back as QVariant, and error text and codes come from the connection. run binds,
 * steps once and resets, for statements that return no rows; a caller stepping through rows must
 * call reset itself to free the statement.
 */
#include "SqlStatement.h"

#include "LockWait.h"

SqlStatement::SqlStatement(sqlite3 *db, StatementHandle statement)
    : m_db(db), m_statement(std::move(statement))
{
}

bool SqlStatement::bind(int index, const QVariant &value)
{
    sqlite3_stmt *s = m_statement.get();
    int rc = SQLITE_MISUSE;
    // Invalid and null QVariants both bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(s, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            // Booleans and every integer type bind as 64-bit integers, so true binds as 1.
            rc = sqlite3_bind_int64(s, index, value.toLongLong());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(s, index, value.toDouble());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            // Any other type binds as its text in UTF-8; SQLITE_TRANSIENT makes the engine copy
            // the bytes, which are freed when this block ends.
            rc = sqlite3_bind_text(s, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    return rc == SQLITE_OK;
}

SqlStatement::Step SqlStatement::step()
{
    const int rc = sqlite3_step(m_statement.get());
    // Called after every step, whatever its result.
    LockWait::finished();
    switch (rc) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

bool SqlStatement::run(const QVariantList &values, QString *error)
{
    for (int i = 0; i < values.size(); ++i) {
        if (!bind(i + 1, values.at(i))) {
            if (error)
                *error = errorString();
            return false;
        }
    }
    // One step only: a statement that yields a row counts as a failure here, just as an error
    // does.
    const bool done = step() == Step::Done;
    // The message is taken before reset runs.
    if (!done && error)
        *error = errorString();
    // Runs on success and on failure, so the statement can run again with fresh bindings.
    reset();
    return done;
}

void SqlStatement::reset()
{
    // The step's own result code already reported any error; reset only repeats it.
    sqlite3_reset(m_statement.get());
    // Otherwise a later run would reuse old values for any parameter it leaves unbound.
    sqlite3_clear_bindings(m_statement.get());
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_statement.get());
}

QString SqlStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement.get(), column));
}

QString SqlStatement::columnTable(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_statement.get(), column));
}

QString SqlStatement::columnOrigin(int column) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_statement.get(), column));
}

qint64 SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement.get(), column);
}

int SqlStatement::storageClass(int column, qint64 *integerValue) const
{
    sqlite3_value *value = sqlite3_column_value(m_statement.get(), column);
    const int type = sqlite3_value_type(value);
    // Written only for integers; otherwise the caller's value is left untouched.
    if (type == SQLITE_INTEGER)
        *integerValue = sqlite3_value_int64(value);
    return type;
}

QVariant SqlStatement::value(int column) const
{
    sqlite3_stmt *s = m_statement.get();
    switch (sqlite3_column_type(s, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(s, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, column));
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
        // The byte count is taken after the text, which is the order the engine requires, since
        // reading the text can convert it.
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(s, column)));
    }
    }
}

QString SqlStatement::errorString() const
{
    // The connection's latest error, so it must be read before another call on that connection.
    return QString::fromUtf8(sqlite3_errmsg(m_db));
}

int SqlStatement::errorCode() const
{
    return engineErrorCode(m_db);
}
