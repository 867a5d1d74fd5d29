#include "RecordView.h"

#include "BankSchema.h"

RecordView::RecordView(QObject *parent)
    : QObject(parent)
{
}

RecordView::~RecordView()
{
    close();
}

bool RecordView::fail(const QString &message, QString *error)
{
    m_lastError = message;
    if (error)
        *error = message;
    return false;
}

bool RecordView::failOpen(const QString &message, QString *error)
{
    reset();
    return fail(message, error);
}

void RecordView::reset()
{
    m_rowReader = SqlStatement();
    m_bank.reset();
    m_table.clear();
    m_keys.clear();
    m_rows.clear();
    m_current.clear();
    m_columns.clear();
    m_columnIndex.clear();
    m_size = 0;
    m_position = -1;
}

bool RecordView::close(QString *error)
{
    bool written = true;
    if (m_bank)
        written = writePending(error);
    reset();
    return written;
}

bool RecordView::loadColumns(SqlStatement &statement)
{
    const int count = statement.columnCount();
    QHash<QString, int> bareCount;
    for (int c = 0; c < count; ++c)
        ++bareCount[statement.columnName(c).toLower()];
    for (int c = 0; c < count; ++c) {
        QString name = statement.columnName(c);
        const QString table = statement.columnTable(c);
        // A bare name that the result holds twice is told apart by its table.
        if (bareCount.value(name.toLower()) > 1 && !table.isEmpty())
            name = table + u'.' + statement.columnOrigin(c);
        m_columns << name;
        m_columnIndex.insert(name.toLower(), c);
    }
    return true;
}

bool RecordView::openTable(const QString &table, Access access, QString *error, const QString &bankPath)
{
    QString message;
    if (!connectBank(access, bankPath, error))
        return false;

    SqlStatement exists = m_bank->prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        &message);
    if (!exists.isValid() || !exists.bind(1, table))
        return failOpen(message, error);
    const SqlStatement::Step found = exists.step();
    exists.reset();
    if (found != SqlStatement::Step::Row) {
        const QString why = found == SqlStatement::Step::Error
                                ? exists.errorString()
                                : tr("The question bank has no table \"%1\".").arg(table);
        return failOpen(why, error);
    }

    m_table = table;
    m_rowReader = m_bank->prepare(
        QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(BankSchema::quoted(table)), &message);
    if (!m_rowReader.isValid())
        return failOpen(message, error);
    loadColumns(m_rowReader);

    const QString order = hasField(QStringLiteral("ID")) ? QStringLiteral("ID") : QStringLiteral("rowid");
    SqlStatement keys = m_bank->prepare(
        QStringLiteral("SELECT rowid FROM %1 ORDER BY %2").arg(BankSchema::quoted(table), order), &message);
    if (!keys.isValid())
        return failOpen(message, error);
    SqlStatement::Step step;
    while ((step = keys.step()) == SqlStatement::Step::Row)
        m_keys.append(keys.value(0).toLongLong());
    if (step == SqlStatement::Step::Error)
        return failOpen(keys.errorString(), error);
    keys.reset();

    return standOnFirst(m_keys.size(), error);
}

bool RecordView::openQuery(const QString &statement, QString *error, const QString &bankPath)
{
    QString message;
    if (!connectBank(Access::ReadOnly, bankPath, error))
        return false;

    SqlStatement query = m_bank->prepare(statement, &message);
    if (!query.isValid())
        return failOpen(message, error);
    loadColumns(query);
    SqlStatement::Step step;
    while ((step = query.step()) == SqlStatement::Step::Row) {
        QVector<QVariant> row(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            row[c] = query.value(c);
        m_rows.append(std::move(row));
    }
    if (step == SqlStatement::Step::Error)
        return failOpen(query.errorString(), error);
    query.reset();

    return standOnFirst(m_rows.size(), error);
}

bool RecordView::connectBank(Access access, const QString &bankPath, QString *error)
{
    close();
    m_access = access;
    QString message;
    m_bank = BankConnection::open(access == Access::Editable ? BankConnection::Access::ReadWrite
                                                             : BankConnection::Access::ReadOnly,
                                  &message, bankPath);
    return m_bank || fail(message, error);
}

bool RecordView::standOnFirst(qsizetype size, QString *error)
{
    m_size = size;
    m_position = -1;
    return m_size == 0 || moveTo(0) || fail(m_lastError, error);
}

bool RecordView::moveFirst()
{
    if (m_size == 0)
        return fail(tr("There is no current record."), nullptr);
    return moveTo(0);
}

bool RecordView::moveLast()
{
    if (m_size == 0)
        return fail(tr("There is no current record."), nullptr);
    return moveTo(m_size - 1);
}

bool RecordView::moveNext()
{
    if (isAfterLast())
        return fail(tr("There is no current record."), nullptr);
    return moveTo(m_position + 1);
}

bool RecordView::movePrevious()
{
    if (isBeforeFirst())
        return fail(tr("There is no current record."), nullptr);
    return moveTo(m_position - 1);
}

bool RecordView::moveTo(qsizetype position)
{
    if (!writePending())
        return false;
    m_position = position;
    m_current.clear();
    if (!hasCurrent())
        return true;
    if (!readCurrent())
        return false;
    showCurrent();
    return true;
}

bool RecordView::readCurrent()
{
    if (m_table.isEmpty()) {
        m_current = m_rows.at(m_position);
        return true;
    }
    if (!m_rowReader.bind(1, m_keys.at(m_position)))
        return fail(m_rowReader.errorString(), nullptr);
    const SqlStatement::Step step = m_rowReader.step();
    if (step == SqlStatement::Step::Row) {
        m_current.resize(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            m_current[c] = m_rowReader.value(c);
    }
    const QString why = step == SqlStatement::Step::Error ? m_rowReader.errorString()
                                                          : tr("The record is no longer in the question bank.");
    m_rowReader.reset();
    return step == SqlStatement::Step::Row || fail(why, nullptr);
}

void RecordView::showCurrent()
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.control || columnIndex(binding.field) < 0)
            continue;
        const QVariant v = value(binding.field);
        if (binding.mark)
            binding.control->setProperty("checked", v.toLongLong() != 0);
        else
            binding.control->setProperty(binding.property.constData(), v.toString());
    }
}

int RecordView::columnIndex(const QString &field) const
{
    return m_columnIndex.value(field.toLower(), -1);
}

bool RecordView::hasField(const QString &name) const
{
    return columnIndex(name) >= 0;
}

QVariant RecordView::value(const QString &field) const
{
    const int c = columnIndex(field);
    if (!hasCurrent() || c < 0 || c >= m_current.size())
        return {};
    return m_current.at(c);
}

void RecordView::bindText(QObject *control, const QByteArray &property, const QString &field)
{
    m_bindings.append({control, property, field, false});
    if (hasCurrent())
        showCurrent();
}

void RecordView::bindMark(QObject *control, const QString &field)
{
    m_bindings.append({control, QByteArrayLiteral("checked"), field, true});
    if (hasCurrent())
        showCurrent();
}

bool RecordView::hasPendingMarks() const
{
    if (m_access != Access::Editable || !hasCurrent())
        return false;
    for (const Binding &binding : m_bindings) {
        if (binding.mark && binding.control && hasField(binding.field)
            && binding.control->property("checked").toBool() != (value(binding.field).toLongLong() != 0))
            return true;
    }
    return false;
}

bool RecordView::writePending(QString *error)
{
    if (!hasPendingMarks())
        return true;
    QStringList assignments;
    QVariantList values;
    QVector<std::pair<int, bool>> written;
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.mark || !binding.control || !hasField(binding.field))
            continue;
        const bool ticked = binding.control->property("checked").toBool();
        if (ticked == (value(binding.field).toLongLong() != 0))
            continue;
        assignments << BankSchema::quoted(m_columns.at(columnIndex(binding.field))) + QStringLiteral(" = ?");
        values << int(ticked);
        written.append({columnIndex(binding.field), ticked});
    }
    values << m_keys.at(m_position);

    QString message;
    SqlStatement update = m_bank->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                              .arg(BankSchema::quoted(m_table), assignments.join(u", ")),
                                          &message);
    if (!update.isValid() || !update.run(values, &message))
        return fail(message, error);
    if (m_bank->changes() != 1)
        return fail(tr("The record is no longer in the question bank."), error);
    for (const auto &[column, ticked] : written)
        m_current[column] = qlonglong(ticked);
    return true;
}
