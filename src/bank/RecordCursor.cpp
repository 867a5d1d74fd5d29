/*
 * Holds what every record cursor shares: the bank connection, the column list, the last error and
 * the row count. The default hooks report no vanished rows and accept any marks, while writes are
 * refused as read-only. Derived cursors use the helpers to prepare paged or counting statements
 * and to turn engine errors into messages.
 */
#include "RecordCursor.h"

RecordCursor::RecordCursor(std::shared_ptr<BankConnection> bank)
    : m_bank(std::move(bank))
{
}

RecordCursor::~RecordCursor() = default;

qsizetype RecordCursor::firstGone(qsizetype, bool *failed)
{
    *failed = false;
    return -1;
}

bool RecordCursor::checkMarks(const QVector<int> &)
{
    return true;
}

bool RecordCursor::proveWritable(int)
{
    return fail(m_bank->reason(tr("a statement's rows cannot be written"), SQLITE_READONLY));
}

bool RecordCursor::write(qsizetype, const QVector<int> &, const QVariantList &)
{
    return fail(m_bank->reason(tr("a statement's rows cannot be written"), SQLITE_READONLY));
}

void RecordCursor::loadColumns(const SqlStatement &statement)
{
    m_columns.clear();
    m_columnIndex.clear();
    const int count = statement.columnCount();
    QHash<QString, int> bareCount;
    for (int c = 0; c < count; ++c)
        ++bareCount[statement.columnName(c).toLower()];
    for (int c = 0; c < count; ++c) {
        QString name = statement.columnName(c);
        const QString table = statement.columnTable(c);
        // Only clashing names are qualified, using the origin column rather than any alias: two ID
        // columns from IIS_Exam1 and IIS_Exam11 become IIS_Exam1.ID and IIS_Exam11.ID. Lookups are
        // by lowercase name.
        if (bareCount.value(name.toLower()) > 1 && !table.isEmpty())
            name = table + u'.' + statement.columnOrigin(c);
        m_columns << name;
        m_columnIndex.insert(name.toLower(), c);
    }
}

bool RecordCursor::fail(const QString &message, Fault fault)
{
    m_error = message;
    m_fault = fault;
    return false;
}

QString RecordCursor::unreadable(const QString &why) const
{
    return m_bank->describe(tr("could not be read: %1").arg(why), m_bank->errorCode());
}

QString RecordCursor::engineProblem(const SqlStatement &statement) const
{
    return m_bank->describe(tr("%1: %2").arg(tr("could not be read"), statement.errorString()), statement.errorCode());
}

SqlStatement RecordCursor::page(const QString &select, qsizetype rows, qsizetype start)
{
    QString message;
    SqlStatement statement = m_bank->prepare(select + QStringLiteral(" LIMIT ? OFFSET ?"), &message);
    if (statement.isValid() && statement.bind(1, qlonglong(rows)) && statement.bind(2, qlonglong(start)))
        return statement;
    // The error is recorded and an invalid statement is returned, which callers can test with
    // isValid.
    fail(unreadable(statement.isValid() ? statement.errorString() : message));
    return {};
}

QString RecordCursor::withoutClosingSemicolon(QString statement)
{
    statement = statement.trimmed();
    // Example: 'SELECT 1 ; ;' comes back as 'SELECT 1'.
    while (statement.endsWith(u';'))
        statement = statement.chopped(1).trimmed();
    return statement;
}

bool RecordCursor::countWith(const QString &countQuery)
{
    QString message;
    SqlStatement count = bank().prepare(countQuery, &message);
    if (!count.isValid())
        return fail(unreadable(message));
    if (count.step() != SqlStatement::Step::Row)
        return fail(engineProblem(count));
    // The size is taken from the first column of the count query's first row.
    m_size = count.integer(0);
    return true;
}
