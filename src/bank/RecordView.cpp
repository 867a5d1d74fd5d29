/*
 * Drives a view over one cursor at a time. Each open path connects to the bank, builds a
 * TableCursor, StatementCursor or MissedRowsCursor, and passes it to standOnFirst, which moves
 * onto place 0. Every move goes through moveTo, which writes changed marks first, lets the cursor
 * reach the place, reads the row only when a live binding will show it, and only then changes the
 * place and the controls. m_current and m_currentPlace hold the last row read, and shown, value
 * and hasPendingMarks compare m_currentPlace with m_position to tell whether the controls already
 * show the current record.
 */
#include "RecordView.h"

#include "MissedRowsCursor.h"
#include "StatementCursor.h"
#include "Statements.h"
#include "TableCursor.h"

#include <algorithm>

RecordView::RecordView(QObject *parent)
    : QObject(parent)
{
}

RecordView::~RecordView()
{
    // Calls reset rather than close, so the destructor runs no write and has no error to report.
    reset();
}

bool RecordView::fail(Failure failure, const QString &message, QString *error)
{
    // Recorded even when the caller passes no error pointer, so lastError() and lastFailure()
    // always describe the latest failed call; the constant false lets callers write return
    // fail(...).
    m_lastFailure = failure;
    m_lastError = message;
    if (error)
        *error = message;
    return false;
}

bool RecordView::failOver(const RecordCursor &cursor, Failure unreadable, QString *error)
{
    // A Damaged cursor stays Damaged whatever the caller asks for; any other cursor fault becomes
    // `unreadable`, which is Open while opening and Read while moving.
    return fail(cursor.fault() == RecordCursor::Fault::Damaged ? Failure::Damaged : unreadable, cursor.error(), error);
}

bool RecordView::failOpen(Failure failure, const QString &message, QString *error)
{
    // Empties the view first, so a failed open keeps no cursor from the attempt.
    reset();
    return fail(failure, message, error);
}

void RecordView::reset()
{
    m_cursor.reset();
    m_current.clear();
    m_currentPlace = -1;
    m_position = -1;
}

bool RecordView::close(QString *error)
{
    // Stays true on a closed view, so closing twice succeeds.
    bool written = true;
    if (m_cursor)
        written = writePending(error);
    // Runs even when the write failed: the view closes anyway, and false only reports that marks
    // were not stored.
    reset();
    return written;
}

std::shared_ptr<BankConnection> RecordView::connectBank(Access access, const QString &bankPath, QString *error)
{
    // A change of source is a close path: the old record's ticks are stored first.
    close();
    m_access = access;
    // Cleared here; only a failure later in this open sets it again.
    m_lastFailure = Failure::None;
    QString message;
    auto bank = BankConnection::shared(access == Access::Editable ? BankConnection::Access::ReadWrite
                                                                  : BankConnection::Access::ReadOnly,
                                       &message, bankPath);
    // The view is already closed by close() above, so on this path it stays empty.
    if (!bank)
        fail(Failure::Open, message, error);
    return bank;
}

bool RecordView::openTable(const QString &table, Access access, QString *error, const QString &bankPath)
{
    const std::shared_ptr<BankConnection> bank = connectBank(access, bankPath, error);
    if (!bank)
        return false;
    auto cursor = std::make_unique<TableCursor>(bank, table);
    if (!cursor->open())
        return failOver(*cursor, Failure::Open, error);

    // Every live binding's field must exist. Mark columns are gathered in binding order, so
    // marks.value(0, -1) below gives proveWritable the first bound mark, or -1 when none is bound.
    QVector<int> marks;
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (!binding.control)
            continue;
        const int c = cursor->columnIndex(binding.field);
        if (c < 0)
            return fail(Failure::Damaged,
                        bank->describe(tr("is damaged: its table \"%1\" has no column \"%2\".").arg(table, binding.field)), error);
        if (binding.mark)
            marks << c;
    }
    // reach(0, false) learns whether a first record exists without reading it.
    if (!cursor->checkMarks(marks) || !cursor->reach(0, false))
        return failOver(*cursor, Failure::Open, error);
    if (access == Access::Editable && !cursor->proveWritable(marks.value(0, -1)))
        return fail(Failure::NotWritable, cursor->error(), error);
    return standOnFirst(std::move(cursor), error);
}

bool RecordView::openQuery(const QString &statement, QString *error, const QString &bankPath)
{
    const std::shared_ptr<BankConnection> bank = connectBank(Access::ReadOnly, bankPath, error);
    return bank && openStatement(bank, statement, error);
}

bool RecordView::openStatement(const std::shared_ptr<BankConnection> &bank, const QString &statement, QString *error)
{
    auto cursor = std::make_unique<StatementCursor>(bank, statement);
    if (!cursor->open())
        return failOver(*cursor, Failure::Open, error);
    return standOnFirst(std::move(cursor), error);
}

bool RecordView::openMissed(int exam, QString *error, const QString &bankPath)
{
    const std::shared_ptr<BankConnection> bank = connectBank(Access::ReadOnly, bankPath, error);
    if (!bank)
        return false;
    auto cursor = std::make_unique<MissedRowsCursor>(bank, exam);
    switch (cursor->open()) {
    case MissedRowsCursor::Opened::Yes:
        return standOnFirst(std::move(cursor), error);
    case MissedRowsCursor::Opened::Failed:
        return failOver(*cursor, Failure::Open, error);
    case MissedRowsCursor::Opened::NotHere:
        // Falls through to run the score statement through a StatementCursor on the same
        // connection.
        break;
    }
    return openStatement(bank, Statements::ScoreSheetQuery(exam), error);
}

bool RecordView::standOnFirst(std::unique_ptr<RecordCursor> cursor, QString *error)
{
    m_cursor = std::move(cursor);
    // Starts before the first record, so the move to 0 is the first one.
    m_position = -1;
    if (moveTo(0))
        return true;
    // A Read failure here becomes Open, as the view never stood anywhere; Damaged and other kinds
    // stay as they are. failOpen then empties the view.
    return failOpen(m_lastFailure == Failure::Read ? Failure::Open : m_lastFailure, m_lastError, error);
}

int RecordView::recordCount()
{
    // The cursor counts only while the size is unknown; once it is known, later calls return it
    // without asking the cursor again.
    if (size() < 0 && !m_cursor->count()) {
        failOver(*m_cursor, Failure::Read);
        return -1;
    }
    return int(size());
}

bool RecordView::hasLiveBindings() const
{
    // A QPointer turns null when its control is destroyed, so a deleted control no longer counts
    // as live.
    return std::any_of(m_bindings.cbegin(), m_bindings.cend(), [](const Binding &b) { return !b.control.isNull(); });
}

QVector<int> RecordView::boundMarks() const
{
    QVector<int> marks;
    for (const Binding &binding : m_bindings) {
        const int c = columnIndex(binding.field);
        if (binding.mark && binding.control && c >= 0)
            marks << c;
    }
    return marks;
}

bool RecordView::moveFirst()
{
    // An unknown size (-1) does not stop the move; moveTo(0) finds out whether a record exists.
    if (size() == 0)
        return fail(Failure::Read, tr("There is no current record."));
    return moveTo(0);
}

bool RecordView::moveLast()
{
    // The last place needs a known size, so findEnd runs first.
    if (size() < 0 && !m_cursor->findEnd())
        return failOver(*m_cursor, Failure::Read);
    if (size() == 0)
        return fail(Failure::Read, tr("There is no current record."));
    return moveTo(size() - 1);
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

bool RecordView::moveFirstThenNext(qsizetype steps)
{
    if (size() == 0)
        return fail(Failure::Read, tr("There is no current record."));
    if (steps < 0) {
        if (size() < 0 && !m_cursor->findEnd())
            return failOver(*m_cursor, Failure::Read);
        // A negative count runs one step past the end. With 3 records, steps becomes 4: the moves
        // read place 2, step to 3 (after the last) and fail on the fourth step.
        steps = size() + 1;
    }
    // Marks are stored before anything moves, so they belong to the record they were ticked on.
    if (!writePending())
        return false;
    // A move onto a record that went since it was found fails; the moves stop before it. Records
    // found from here on are there now.
    bool failed = false;
    // Only the places the stepwise moves would pass over are checked: with 10 records and 4 steps,
    // places 0 to 3.
    const qsizetype gone = m_cursor->firstGone(size() < 0 ? steps : qMin(steps, size()), &failed);
    if (failed)
        return failOver(*m_cursor, Failure::Read);
    if (gone >= 0) {
        // Copied before moveTo, which can overwrite the cursor's error.
        const QString message = m_cursor->error();
        // Stands on the record just before the gone one, where the stepwise moves would have
        // stopped; when place 0 is gone the view stays where it was.
        if (gone > 0)
            moveTo(gone - 1);
        return fail(Failure::Read, message);
    }
    // Reaching `steps` also makes the size known when `steps` is at or past the end.
    if (!m_cursor->reach(steps, hasLiveBindings()))
        return failOver(*m_cursor, Failure::Read);
    if (size() < 0 || steps < size())
        return moveTo(steps);
    // The moves would have read the last record, stepped after it, and failed on any step beyond.
    if (!moveTo(size() - 1) || !moveTo(size()))
        return false;
    return steps == size() || fail(Failure::Read, tr("There is no current record."));
}

bool RecordView::moveTo(qsizetype position)
{
    if (!writePending())
        return false;
    // The reach comes before any state changes, so a failing reach leaves the view where it was.
    if (position >= 0 && !m_cursor->reach(position, hasLiveBindings()))
        return failOver(*m_cursor, Failure::Read);
    if (position < 0 || (size() >= 0 && position >= size())) {
        // Any place at or past a known size clamps to size(): with 5 records, moveTo(7) stands at
        // 5, after the last. m_current keeps the row just left.
        m_position = position < 0 ? -1 : size();
        return true;
    }
    // Stepping back from past an end onto the record just left needs no read; nor does a record
    // that nothing shows.
    if (hasLiveBindings() && (hasCurrent() || position != m_currentPlace)) {
        RecordCursor::Row row;
        if (!readRow(position, &row))
            return false;
        // Replaced only after a successful read, so a failed read keeps the old row.
        m_current = std::move(row);
        m_currentPlace = position;
    }
    m_position = position;
    showCurrent();
    return true;
}

bool RecordView::readRow(qsizetype position, RecordCursor::Row *row)
{
    // The cursor gets the columns of the bound marks, so it can check they hold Yes or No.
    return m_cursor->read(position, row, boundMarks()) || failOver(*m_cursor, Failure::Read);
}

bool RecordView::readCurrent()
{
    // Loads the current row on demand when no live binding made moveTo read it.
    RecordCursor::Row row;
    if (!readRow(m_position, &row))
        return false;
    m_current = std::move(row);
    m_currentPlace = m_position;
    return true;
}

void RecordView::showCurrent()
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        // Skips destroyed controls and any field the source lacks.
        if (!binding.control || columnIndex(binding.field) < 0)
            continue;
        // value() may read the row at this point if moveTo skipped it.
        const QVariant v = value(binding.field);
        // Any non-zero integer shows as ticked.
        if (binding.mark)
            binding.control->setProperty("checked", v.toLongLong() != 0);
        else
            binding.control->setProperty(binding.property.constData(), v.toString());
    }
}

bool RecordView::hasField(const QString &name) const
{
    return columnIndex(name) >= 0;
}

QVariant RecordView::value(const QString &field)
{
    const int c = columnIndex(field);
    // Null off either end, for an unknown field, or when the on-demand read fails (which sets
    // lastError()).
    if (!hasCurrent() || c < 0 || (m_currentPlace != m_position && !readCurrent()))
        return {};
    return m_current.value(c);
}

QVariant RecordView::shown(int column) const
{
    // Never reads; null until the controls have been given the row at this place.
    return hasCurrent() && m_currentPlace == m_position ? m_current.value(column) : QVariant();
}

void RecordView::bindText(QObject *control, const QByteArray &property, const QString &field)
{
    m_bindings.append({control, property, field, false});
    // A binding added while the view stands on a record shows it at once.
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
    return std::any_of(m_bindings.cbegin(), m_bindings.cend(), [this](const Binding &binding) {
        const int c = columnIndex(binding.field);
        // Pending when the control's tick differs from the stored value, where non-zero counts as
        // Yes.
        return binding.mark && binding.control && c >= 0
               && binding.control->property("checked").toBool() != (shown(c).toLongLong() != 0);
    });
}

bool RecordView::writePending(QString *error)
{
    if (!hasPendingMarks())
        return true;
    QVector<int> columns;
    QVariantList values;
    // Collects only the marks that changed, as 0 or 1.
    for (const Binding &binding : std::as_const(m_bindings)) {
        const int c = columnIndex(binding.field);
        if (!binding.mark || !binding.control || c < 0)
            continue;
        const bool ticked = binding.control->property("checked").toBool();
        if (ticked == (shown(c).toLongLong() != 0))
            continue;
        columns << c;
        values << int(ticked);
    }
    // On failure m_current is left as it was, so the ticks stay pending and discardPending can
    // undo them.
    if (!m_cursor->write(m_position, columns, values))
        return fail(Failure::Write, m_cursor->error(), error);
    // After storing, the cached row holds the new values, so the same ticks no longer count as
    // pending.
    for (int k = 0; k < columns.size(); ++k)
        m_current[columns.at(k)] = qlonglong(values.at(k).toInt());
    return true;
}

void RecordView::discardPending()
{
    if (hasPendingMarks())
        showCurrent();
}

bool RecordView::checkMarks(const QStringList &fields, QString *error)
{
    // A closed view has no table to check and succeeds.
    if (!m_cursor)
        return true;
    QVector<int> marks;
    for (const QString &field : fields) {
        // Names the view's source does not have are skipped.
        if (const int c = columnIndex(field); c >= 0)
            marks << c;
    }
    return m_cursor->checkMarks(marks) || failOver(*m_cursor, Failure::Open, error);
}
