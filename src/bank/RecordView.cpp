#include "RecordView.h"

#include "BankSchema.h"


#include <algorithm>

namespace {

// Yes or No as the scoring statement compares them; anything else would show one thing and
// be scored as another.
bool isMark(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble() == 0.0 || value.toDouble() == 1.0;
    default:
        return false;
    }
}

// Key lists grow by chunks at least this long. A statement view holds at least this many rows,
// so that any result of a sensible size is read once, when the view opens, and then stays as it
// was then (as a screen that loads once expects); only a larger one is read again as it moves.
constexpr qsizetype KeyChunk = 256;
constexpr qsizetype WindowRows = 4096;
constexpr qsizetype MostWindowRows = 16384;

} // namespace

RecordView::RecordView(QObject *parent)
    : QObject(parent)
{
}

RecordView::~RecordView()
{
    reset();
}

bool RecordView::fail(Failure failure, const QString &message, QString *error)
{
    m_lastFailure = failure;
    m_lastError = message;
    if (error)
        *error = message;
    return false;
}

bool RecordView::failOpen(Failure failure, const QString &message, QString *error)
{
    reset();
    return fail(failure, message, error);
}

QString RecordView::unreadable(const QString &why) const
{
    return m_bank->describe(tr("could not be read: %1").arg(why), m_bank->errorCode());
}

QString RecordView::engineProblem(const QString &what, const SqlStatement &statement) const
{
    return m_bank->describe(tr("%1: %2").arg(what, statement.errorString()), statement.errorCode());
}

void RecordView::reset()
{
    m_rowReader = SqlStatement(); // before the connection it belongs to
    m_bank.reset();
    m_table.clear();
    m_order.clear();
    m_keys.clear();
    m_allKeys = false;
    m_statement.clear();
    m_window.clear();
    m_windowStart = 0;
    m_current.clear();
    m_currentPlace = -1;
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

void RecordView::loadColumns(SqlStatement &statement)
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
}

bool RecordView::checkBindings(QString *error)
{
    QStringList marks;
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.control)
            continue;
        if (!hasField(binding.field))
            return fail(Failure::Damaged,
                        m_bank->describe(tr("is damaged: its table \"%1\" has no column \"%2\".").arg(m_table, binding.field)),
                        error);
        if (binding.mark)
            marks << binding.field;
    }
    return marks.isEmpty() || checkMarks(marks, error);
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
        return failOpen(Failure::Open, unreadable(message), error);
    const SqlStatement::Step found = exists.step();
    if (found != SqlStatement::Step::Row) {
        const QString why = found == SqlStatement::Step::Error
                                ? engineProblem(tr("could not be read"), exists)
                                : m_bank->describe(tr("is damaged: it has no table \"%1\".").arg(table));
        exists.reset();
        return failOpen(found == SqlStatement::Step::Error ? Failure::Open : Failure::Damaged, why, error);
    }
    exists.reset();

    m_table = table;
    m_rowReader = m_bank->prepare(
        QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(BankSchema::quoted(table)), &message);
    if (!m_rowReader.isValid())
        return failOpen(Failure::Open, unreadable(message), error);
    loadColumns(m_rowReader);
    if (!checkBindings(&message))
        return failOpen(m_lastFailure, message, error);

    m_order = hasField(QStringLiteral("ID")) ? QStringLiteral("ID") : QStringLiteral("rowid");
    m_size = -1;
    if (!reach(0))
        return failOpen(Failure::Open, m_lastError, error);
    if (access == Access::Editable && !proveWritable(&message))
        return failOpen(Failure::NotWritable, message, error);
    return standOnFirst(error);
}

bool RecordView::openQuery(const QString &statement, QString *error, const QString &bankPath)
{
    QString message;
    if (!connectBank(Access::ReadOnly, bankPath, error))
        return false;

    // The names come from the statement as written, so that twin names keep their tables.
    SqlStatement query = m_bank->prepare(statement, &message);
    if (!query.isValid())
        return failOpen(Failure::Open, unreadable(message), error);
    loadColumns(query);
    query = SqlStatement();

    m_statement = statement.trimmed();
    while (m_statement.endsWith(u';'))
        m_statement = m_statement.chopped(1).trimmed();
    m_size = -1;
    return standOnFirst(error);
}

bool RecordView::connectBank(Access access, const QString &bankPath, QString *error)
{
    // A change of source is a close path: the old record's ticks are stored first.
    close();
    m_access = access;
    m_lastFailure = Failure::None;
    QString message;
    m_bank = BankConnection::shared(access == Access::Editable ? BankConnection::Access::ReadWrite
                                                               : BankConnection::Access::ReadOnly,
                                    &message, bankPath);
    return m_bank || fail(Failure::Open, message, error);
}

bool RecordView::proveWritable(QString *error)
{
    if (!m_bank->isWritable())
        return fail(Failure::NotWritable, m_bank->reason(tr("the file is write-protected"), SQLITE_READONLY), error);
    QString field;
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (binding.mark && binding.control) {
            field = m_columns.at(columnIndex(binding.field));
            break;
        }
    }
    if (field.isEmpty() || m_keys.isEmpty())
        return true; // nothing this view holds could ever be written
    // Change one mark inside a transaction that is always rolled back: the engine then has to
    // take the write lock and create its journal beside the file, as every real write will.
    QString why;
    if (!m_bank->execute(QStringLiteral("BEGIN IMMEDIATE"), &why))
        return fail(Failure::NotWritable, m_bank->reason(why, m_bank->errorCode()), error);
    SqlStatement touch = m_bank->prepare(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %2 = 1 THEN 0 ELSE 1 END WHERE rowid = ?")
                                             .arg(BankSchema::quoted(m_table), BankSchema::quoted(field)),
                                         &why);
    const bool touched = touch.isValid() && touch.run({m_keys.first()}, &why);
    const int code = m_bank->errorCode();
    touch = SqlStatement();
    QString rollbackError;
    const bool rolledBack = m_bank->execute(QStringLiteral("ROLLBACK"), &rollbackError);
    if (!touched)
        return fail(Failure::NotWritable, m_bank->reason(why, code), error);
    if (!rolledBack)
        return fail(Failure::NotWritable, m_bank->reason(rollbackError, m_bank->errorCode()), error);
    // Proven writable, folder and all: from here on ticks go through the write-ahead log. A bank
    // that keeps its rollback journal (another program has it open) stores them all the same.
    if (m_bank->journalMode() != QLatin1String("wal") && !m_bank->useWriteAheadLog(&why))
        qInfo("The question bank keeps its rollback journal: %s", qPrintable(why));
    return true;
}

bool RecordView::checkMarks(const QStringList &fields, QString *error)
{
    if (m_table.isEmpty() || !m_bank)
        return true;
    // The stored values are read: a CHECK constraint proves nothing once it has been bypassed.
    QString message;
    QStringList unchecked;
    QStringList columns;
    QStringList conditions;
    for (const QString &field : fields) {
        const int c = columnIndex(field);
        if (c < 0)
            continue;
        const QString name = BankSchema::quoted(m_columns.at(c));
        unchecked << m_columns.at(c);
        columns << name;
        conditions << QStringLiteral("NOT (typeof(%1) IN ('integer', 'real') AND %1 IN (0, 1))").arg(name);
    }
    if (unchecked.isEmpty())
        return true;

    const QString id = hasField(QStringLiteral("ID")) ? QStringLiteral("ID") : QStringLiteral("rowid");
    SqlStatement bad = m_bank->prepare(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1 LIMIT 1")
                                           .arg(id, columns.join(u", "), BankSchema::quoted(m_table),
                                                conditions.join(QStringLiteral(" OR "))),
                                       &message);
    if (!bad.isValid())
        return fail(Failure::Open, unreadable(message), error);
    const SqlStatement::Step step = bad.step();
    if (step == SqlStatement::Step::Error)
        return fail(Failure::Open, engineProblem(tr("could not be read"), bad), error);
    if (step == SqlStatement::Step::Done)
        return true;
    for (int k = 0; k < unchecked.size(); ++k) {
        if (!isMark(bad.value(k + 1)))
            return fail(Failure::Damaged, markProblem(bad.value(0), unchecked.at(k), bad.value(k + 1)), error);
    }
    return fail(Failure::Damaged, markProblem(bad.value(0), unchecked.first(), bad.value(1)), error);
}

QString RecordView::markProblem(const QVariant &id, const QString &field, const QVariant &mark) const
{
    const QString shown = mark.isNull() ? tr("no value") : QStringLiteral("\"%1\"").arg(mark.toString());
    return m_bank->describe(tr("is damaged: question %1 of the table \"%2\" holds %3 in \"%4\", which is neither "
                               "Yes nor No.")
                                .arg(id.toString(), m_table, shown, field));
}

bool RecordView::standOnFirst(QString *error)
{
    m_position = -1;
    if (moveTo(0))
        return true;
    const Failure failure = m_lastFailure;
    const QString message = m_lastError;
    return failOpen(failure == Failure::Read ? Failure::Open : failure, message, error);
}

int RecordView::recordCount()
{
    if (m_size < 0 && !countRecords())
        return -1;
    return int(m_size);
}

bool RecordView::countRecords()
{
    const QString text = m_table.isEmpty() ? QStringLiteral("SELECT count(*) FROM (%1)").arg(m_statement)
                                           : QStringLiteral("SELECT count(*) FROM %1").arg(BankSchema::quoted(m_table));
    QString message;
    SqlStatement count = m_bank->prepare(text, &message);
    if (!count.isValid())
        return fail(Failure::Read, unreadable(message));
    if (count.step() != SqlStatement::Step::Row)
        return fail(Failure::Read, engineProblem(tr("could not be read"), count));
    m_size = count.integer(0);
    return true;
}

bool RecordView::hasLiveBindings() const
{
    return std::any_of(m_bindings.cbegin(), m_bindings.cend(), [](const Binding &b) { return !b.control.isNull(); });
}

bool RecordView::reach(qsizetype place)
{
    if (m_size >= 0 && place >= m_size)
        return true;
    if (!m_table.isEmpty())
        return place < m_keys.size() || listKeys(place);
    if (place >= m_windowStart && place < m_windowStart + m_window.size())
        return true;
    // A counted record that nothing shows is fetched only when a field of it is read.
    if (m_size >= 0 && !hasLiveBindings())
        return true;
    return fetchWindow(place);
}

bool RecordView::listKeys(qsizetype upTo)
{
    while (!m_allKeys && (upTo < 0 || m_keys.size() <= upTo)) {
        // Chunks grow with the list, so walking a whole table skips no more keys than it lists.
        const qsizetype chunk = upTo < 0 ? -1 : qMax(KeyChunk, m_keys.size());
        SqlStatement keys = page(QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid").arg(BankSchema::quoted(m_table), m_order),
                                 chunk, m_keys.size());
        if (!keys.isValid())
            return false;
        qsizetype listed = 0;
        SqlStatement::Step step;
        while ((step = keys.step()) == SqlStatement::Step::Row) {
            m_keys.append(keys.integer(0));
            ++listed;
        }
        if (step == SqlStatement::Step::Error)
            return fail(Failure::Read, engineProblem(tr("could not be read"), keys));
        keys.reset();
        if (chunk < 0 || listed < chunk) {
            m_allKeys = true;
            m_size = m_keys.size();
        }
    }
    return true;
}

SqlStatement RecordView::page(const QString &select, qsizetype rows, qsizetype start)
{
    QString message;
    SqlStatement statement = m_bank->prepare(select + QStringLiteral(" LIMIT ? OFFSET ?"), &message);
    if (statement.isValid() && statement.bind(1, qlonglong(rows)) && statement.bind(2, qlonglong(start)))
        return statement;
    fail(Failure::Read, unreadable(statement.isValid() ? statement.errorString() : message));
    return {};
}

bool RecordView::fetchWindow(qsizetype place)
{
    // The window grows with the distance from the first row, as every fetch runs the statement
    // from its start; backwards, the place is the window's last row.
    const qsizetype rows = qBound(WindowRows, place / 2, MostWindowRows);
    const qsizetype start = place < m_windowStart ? qMax<qsizetype>(0, place - rows + 1) : place;
    SqlStatement query = page(QStringLiteral("SELECT * FROM (%1)").arg(m_statement), rows, start);
    if (!query.isValid())
        return false;
    QVector<QVector<QVariant>> window;
    SqlStatement::Step step;
    while ((step = query.step()) == SqlStatement::Step::Row) {
        QVector<QVariant> row(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            row[c] = query.value(c);
        window.append(std::move(row));
    }
    if (step == SqlStatement::Step::Error)
        return fail(Failure::Read, engineProblem(tr("could not be read"), query));
    query.reset();
    m_window = std::move(window);
    m_windowStart = start;
    if (m_window.size() < rows) {
        // The end of the rows; an empty window past the first row does not say where it is.
        if (!m_window.isEmpty() || start == 0)
            m_size = start + m_window.size();
        else if (!countRecords())
            return false;
    }
    return true;
}

bool RecordView::moveFirst()
{
    if (m_size == 0)
        return fail(Failure::Read, tr("There is no current record."));
    return moveTo(0);
}

bool RecordView::moveLast()
{
    // The last place must be known: a table lists the rest of its keys, a statement counts its rows.
    if (m_size < 0 && !(m_table.isEmpty() ? countRecords() : listKeys(-1)))
        return false;
    if (m_size == 0)
        return fail(Failure::Read, tr("There is no current record."));
    return moveTo(m_size - 1);
}

bool RecordView::moveNext()
{
    if (isAfterLast())
        return fail(Failure::Read, tr("There is no current record."));
    return moveTo(m_position + 1);
}

bool RecordView::movePrevious()
{
    if (isBeforeFirst())
        return fail(Failure::Read, tr("There is no current record."));
    return moveTo(m_position - 1);
}

bool RecordView::moveTo(qsizetype position)
{
    if (!writePending())
        return false;
    if (position >= 0 && !reach(position))
        return false;
    if (position < 0 || (m_size >= 0 && position >= m_size)) {
        m_position = position < 0 ? -1 : m_size;
        return true;
    }
    // Stepping back from past an end onto the record just left needs no read; nor does a record
    // that nothing shows.
    if (hasLiveBindings() && (hasCurrent() || position != m_currentPlace)) {
        QVector<QVariant> row;
        if (!readRow(position, &row))
            return false;
        m_current = std::move(row);
        m_currentPlace = position;
    }
    m_position = position;
    showCurrent();
    return true;
}

bool RecordView::readRow(qsizetype position, QVector<QVariant> *row)
{
    if (m_table.isEmpty()) {
        const auto inWindow = [&] { return position >= m_windowStart && position < m_windowStart + m_window.size(); };
        if (!inWindow() && !fetchWindow(position))
            return false;
        if (!inWindow())
            return fail(Failure::Read, m_bank->describe(tr("no longer holds this question.")));
        *row = m_window.at(position - m_windowStart);
        return true;
    }
    if (!m_rowReader.bind(1, m_keys.at(position)))
        return fail(Failure::Read, engineProblem(tr("could not be read"), m_rowReader));
    const SqlStatement::Step step = m_rowReader.step();
    if (step == SqlStatement::Step::Row) {
        row->resize(m_columns.size());
        for (int c = 0; c < m_columns.size(); ++c)
            (*row)[c] = m_rowReader.value(c);
    }
    const QString why = step == SqlStatement::Step::Error
                            ? engineProblem(tr("could not be read"), m_rowReader)
                            : m_bank->describe(tr("no longer holds this question."));
    m_rowReader.reset();
    if (step != SqlStatement::Step::Row)
        return fail(Failure::Read, why);
    const int idColumn = columnIndex(QStringLiteral("ID"));
    for (const Binding &binding : std::as_const(m_bindings)) {
        const int c = columnIndex(binding.field);
        if (binding.mark && binding.control && c >= 0 && !isMark(row->at(c)))
            return fail(Failure::Damaged, markProblem(idColumn >= 0 ? row->at(idColumn) : QVariant(m_keys.at(position)),
                                                      m_columns.at(c), row->at(c)));
    }
    return true;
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

bool RecordView::readCurrent()
{
    QVector<QVariant> row;
    if (!readRow(m_position, &row))
        return false;
    m_current = std::move(row);
    m_currentPlace = m_position;
    return true;
}

QVariant RecordView::value(const QString &field)
{
    const int c = columnIndex(field);
    if (!hasCurrent() || c < 0 || (m_currentPlace != m_position && !readCurrent()))
        return {};
    return m_current.value(c);
}

QVariant RecordView::shown(int column) const
{
    return hasCurrent() && m_currentPlace == m_position ? m_current.value(column) : QVariant();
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
    // Bound controls show the current record only once it has been read.
    if (m_access != Access::Editable || !hasCurrent() || m_currentPlace != m_position)
        return false;
    for (const Binding &binding : m_bindings) {
        const int c = columnIndex(binding.field);
        if (binding.mark && binding.control && c >= 0
            && binding.control->property("checked").toBool() != (shown(c).toLongLong() != 0))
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
        if (ticked == (shown(columnIndex(binding.field)).toLongLong() != 0))
            continue;
        assignments << BankSchema::quoted(m_columns.at(columnIndex(binding.field))) + QStringLiteral(" = ?");
        values << int(ticked);
        written.append({columnIndex(binding.field), ticked});
    }
    values << m_keys.at(m_position);

    // A bank moved, replaced or deleted since it was opened would take the ticks out of sight.
    if (!m_bank->stillNamesItsFile())
        return fail(Failure::Write, m_bank->movedAway(), error);
    QString message;
    SqlStatement update = m_bank->prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                              .arg(BankSchema::quoted(m_table), assignments.join(u", ")),
                                          &message);
    if (!update.isValid() || !update.run(values, &message))
        return fail(Failure::Write, m_bank->describe(tr("could not be written: %1").arg(message), m_bank->errorCode()), error);
    if (m_bank->changes() != 1)
        return fail(Failure::Write, m_bank->describe(tr("no longer holds this question.")), error);
    for (const auto &[column, ticked] : written)
        m_current[column] = qlonglong(ticked);
    return true;
}
