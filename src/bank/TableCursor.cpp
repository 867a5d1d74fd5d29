#include "TableCursor.h"

#include "BankSchema.h"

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

// Key lists grow by chunks at least this long.
constexpr qsizetype KeyChunk = 256;

} // namespace

TableCursor::TableCursor(std::shared_ptr<BankConnection> bank, QString table)
    : RecordCursor(std::move(bank))
    , m_table(std::move(table))
{
}

bool TableCursor::open()
{
    QString message;
    SqlStatement exists = bank().prepare(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), &message);
    if (!exists.isValid() || !exists.bind(1, m_table))
        return fail(unreadable(message));
    const SqlStatement::Step found = exists.step();
    if (found == SqlStatement::Step::Error)
        return fail(engineProblem(exists));
    exists.reset();
    if (found == SqlStatement::Step::Done)
        return fail(bank().describe(tr("is damaged: it has no table \"%1\".").arg(m_table)), Fault::Damaged);

    m_rowReader = bank().prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(BankSchema::quoted(m_table)), &message);
    if (!m_rowReader.isValid())
        return fail(unreadable(message));
    loadColumns(m_rowReader);
    m_order = BankSchema::quoted(columnIndex(QStringLiteral("ID")) >= 0 ? QStringLiteral("ID") : QStringLiteral("rowid"));
    qsizetype spanSize = -1;
    if (!findSpan(&m_spanFirst, &spanSize))
        return false;
    if (spanSize >= 0) {
        m_spanned = true;
        m_allKeys = true;
        m_size = spanSize;
    }
    return true;
}

bool TableCursor::idIsRowKey(bool *isKey)
{
    *isKey = false;
    QString message;
    SqlStatement info = bank().prepare(QStringLiteral("PRAGMA table_info(%1)").arg(BankSchema::quoted(m_table)), &message);
    if (!info.isValid())
        return fail(unreadable(message));
    int keys = 0;
    bool idKey = false;
    SqlStatement::Step step;
    while ((step = info.step()) == SqlStatement::Step::Row) {
        if (info.integer(5) == 0)
            continue;
        ++keys;
        idKey = info.value(1).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0
                && info.value(2).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    if (step == SqlStatement::Step::Error)
        return fail(engineProblem(info));
    *isKey = keys == 1 && idKey;
    return true;
}

bool TableCursor::findSpan(qint64 *first, qsizetype *size)
{
    *size = -1;
    bool isKey = false;
    if (!idIsRowKey(&isKey))
        return false;
    if (!isKey)
        return true;
    QString message;
    // The count is only as good as the triggers that keep it: each must be there as made.
    const QStringList triggers = BankSchema::countTriggers(m_table);
    SqlStatement kept = bank().prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND sql IN (?, ?, ?, ?)"),
                                       &message);
    if (!kept.isValid())
        return fail(unreadable(message));
    for (int k = 0; k < triggers.size(); ++k) {
        if (!kept.bind(k + 1, triggers.at(k)))
            return fail(engineProblem(kept));
    }
    if (kept.step() != SqlStatement::Step::Row)
        return fail(engineProblem(kept));
    if (kept.integer(0) != triggers.size())
        return true;
    // A table without the count is no span: the statement fails, and the keys are listed.
    const QString table = BankSchema::quoted(m_table);
    SqlStatement span = bank().prepare(QStringLiteral("SELECT (SELECT questions FROM %1 WHERE table_name = ?), "
                                                      "(SELECT ID FROM %2 ORDER BY ID LIMIT 1), (SELECT ID FROM %2 ORDER BY ID DESC LIMIT 1)")
                                           .arg(BankSchema::countsTable(), table),
                                       &message);
    if (!span.isValid())
        return true;
    if (!span.bind(1, m_table) || span.step() != SqlStatement::Step::Row)
        return fail(engineProblem(span));
    qint64 counted = 0, lowest = 0, highest = 0;
    if (span.storageClass(0, &counted) != SQLITE_INTEGER)
        return true;
    if (counted == 0) {
        // Empty only if it holds no row at all.
        if (span.storageClass(1, &lowest) == SQLITE_NULL)
            *size = 0;
        return true;
    }
    if (span.storageClass(1, &lowest) == SQLITE_INTEGER && span.storageClass(2, &highest) == SQLITE_INTEGER
        && highest >= lowest && quint64(highest) - quint64(lowest) == quint64(counted) - 1) {
        *first = lowest;
        *size = qsizetype(counted);
    }
    return true;
}

void TableCursor::listSpan()
{
    m_keys.clear();
    m_keys.reserve(m_size);
    for (qsizetype place = 0; place < m_size; ++place)
        m_keys.append(m_spanFirst + place);
    m_spanned = false;
}

bool TableCursor::reach(qsizetype place, bool)
{
    if (m_spanned || (m_size >= 0 && place >= m_size))
        return true;
    return place < m_keys.size() || listKeys(place);
}

bool TableCursor::findEnd()
{
    return m_size >= 0 || listKeys(-1);
}

bool TableCursor::listKeys(qsizetype upTo)
{
    while (!m_allKeys && (upTo < 0 || m_keys.size() <= upTo)) {
        // Chunks grow with the list, so walking a whole table skips no more keys than it lists;
        // a place far ahead is listed up to in one pass.
        const qsizetype chunk = upTo < 0 ? -1 : qMax(qMax(KeyChunk, m_keys.size()), upTo + 1 - m_keys.size());
        SqlStatement keys = page(keyList(), chunk, m_keys.size());
        if (!keys.isValid())
            return false;
        qsizetype listed = 0;
        SqlStatement::Step step;
        while ((step = keys.step()) == SqlStatement::Step::Row) {
            m_keys.append(keys.integer(0));
            ++listed;
        }
        if (step == SqlStatement::Step::Error)
            return fail(engineProblem(keys));
        keys.reset();
        if (chunk < 0 || listed < chunk) {
            m_allKeys = true;
            m_size = m_keys.size();
        }
    }
    return true;
}

QString TableCursor::keyList() const
{
    return QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid").arg(BankSchema::quoted(m_table), m_order);
}

qsizetype TableCursor::firstGone(qsizetype end, bool *failed)
{
    *failed = false;
    const auto unreadableNow = [this, failed](const QString &message) {
        *failed = true;
        fail(message);
        return qsizetype(-1);
    };
    if (m_spanned) {
        qint64 first = 0;
        qsizetype size = -1;
        if (!findSpan(&first, &size))
            return unreadableNow(error());
        // Still one span from the same first ID, at least up to the end: every key is there.
        if (size >= 0 && first == m_spanFirst && size >= end)
            return -1;
        listSpan();
    }
    end = qMin(end, m_keys.size());
    // The keys as they are now, in one pass over the narrow index: the same list means no record
    // went. Only where it differs is each key looked up.
    SqlStatement now = page(keyList(), end, 0);
    if (!now.isValid())
        return unreadableNow(error());
    qsizetype same = 0;
    SqlStatement::Step step;
    while ((step = now.step()) == SqlStatement::Step::Row && now.integer(0) == m_keys.at(same))
        ++same;
    if (step == SqlStatement::Step::Error)
        return unreadableNow(engineProblem(now));
    now.reset();
    if (same == end)
        return -1;
    QString message;
    SqlStatement exists = bank().prepare(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?").arg(BankSchema::quoted(m_table)), &message);
    if (!exists.isValid())
        return unreadableNow(unreadable(message));
    for (qsizetype place = same; place < end; ++place) {
        const SqlStatement::Step found = exists.bind(1, m_keys.at(place)) ? exists.step() : SqlStatement::Step::Error;
        if (found == SqlStatement::Step::Error)
            return unreadableNow(engineProblem(exists));
        exists.reset();
        if (found == SqlStatement::Step::Done) {
            fail(bank().describe(tr("no longer holds this question.")));
            return place;
        }
    }
    return -1;
}

bool TableCursor::count()
{
    return countWith(QStringLiteral("SELECT count(*) FROM %1").arg(BankSchema::quoted(m_table)));
}

bool TableCursor::read(qsizetype place, Row *row, const QVector<int> &marks)
{
    if (!m_rowReader.bind(1, keyAt(place)))
        return fail(engineProblem(m_rowReader));
    const SqlStatement::Step step = m_rowReader.step();
    if (step == SqlStatement::Step::Row) {
        row->resize(columns().size());
        for (int c = 0; c < columns().size(); ++c)
            (*row)[c] = m_rowReader.value(c);
    }
    const QString why = step == SqlStatement::Step::Error ? engineProblem(m_rowReader)
                                                          : bank().describe(tr("no longer holds this question."));
    m_rowReader.reset();
    if (step != SqlStatement::Step::Row)
        return fail(why);
    const int idColumn = columnIndex(QStringLiteral("ID"));
    for (const int c : marks) {
        if (!isMark(row->at(c)))
            return fail(markProblem(idColumn >= 0 ? row->at(idColumn) : QVariant(keyAt(place)), columns().at(c), row->at(c)),
                        Fault::Damaged);
    }
    return true;
}

bool TableCursor::checkMarks(const QVector<int> &marks)
{
    // The stored values are read: a CHECK constraint proves nothing once it has been bypassed.
    if (marks.isEmpty())
        return true;
    QStringList names;
    for (const int c : marks)
        names << BankSchema::quoted(columns().at(c));
    const QString select = QStringLiteral("SELECT %1, %2 FROM %3 %4 WHERE %5 ORDER BY %1 LIMIT 1");
    const QString condition = BankSchema::badMarks(names);
    QString message;
    SqlStatement bad;
    // The bank's index of the rows with a bad mark holds every row that this check looks for, and
    // none in a sound bank: read it instead of the table. A bank without it is read in full.
    QStringList allMarks;
    for (const QString &mark : BankSchema::markFields()) {
        if (const int c = columnIndex(mark); c >= 0)
            allMarks << BankSchema::quoted(columns().at(c));
    }
    if (allMarks.size() == BankSchema::markFields().size()) {
        bad = bank().prepare(select.arg(m_order, names.join(u", "), BankSchema::quoted(m_table),
                                        QStringLiteral("INDEXED BY %1").arg(BankSchema::quoted(BankSchema::badMarksIndex(m_table))),
                                        BankSchema::badMarks(allMarks) + QStringLiteral(" AND ") + condition),
                             &message);
    }
    if (!bad.isValid())
        bad = bank().prepare(select.arg(m_order, names.join(u", "), BankSchema::quoted(m_table), QString(), condition), &message);
    if (!bad.isValid())
        return fail(unreadable(message));
    const SqlStatement::Step step = bad.step();
    if (step == SqlStatement::Step::Error)
        return fail(engineProblem(bad));
    if (step == SqlStatement::Step::Done)
        return true;
    for (int k = 0; k < marks.size(); ++k) {
        if (!isMark(bad.value(k + 1)))
            return fail(markProblem(bad.value(0), columns().at(marks.at(k)), bad.value(k + 1)), Fault::Damaged);
    }
    return fail(markProblem(bad.value(0), columns().at(marks.first()), bad.value(1)), Fault::Damaged);
}

QString TableCursor::markProblem(const QVariant &id, const QString &column, const QVariant &mark) const
{
    const QString shown = mark.isNull() ? tr("no value") : QStringLiteral("\"%1\"").arg(mark.toString());
    return bank().describe(tr("is damaged: question %1 of the table \"%2\" holds %3 in \"%4\", which is neither "
                              "Yes nor No.")
                               .arg(id.toString(), m_table, shown, column));
}

bool TableCursor::proveWritable(int markColumn)
{
    if (!bank().isWritable())
        return fail(bank().reason(tr("the file is write-protected"), SQLITE_READONLY));
    if (markColumn < 0 || (m_spanned ? m_size == 0 : m_keys.isEmpty()))
        return true; // nothing this cursor holds could ever be written
    // Change one mark inside a transaction that is always rolled back: the engine then has to
    // take the write lock and create its journal beside the file, as every real write will.
    QString why;
    if (!bank().execute(QStringLiteral("BEGIN IMMEDIATE"), &why))
        return fail(bank().reason(why, bank().errorCode()));
    SqlStatement touch = bank().prepare(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %2 = 1 THEN 0 ELSE 1 END WHERE rowid = ?")
                                            .arg(BankSchema::quoted(m_table), BankSchema::quoted(columns().at(markColumn))),
                                        &why);
    const bool touched = touch.isValid() && touch.run({keyAt(0)}, &why);
    const int code = bank().errorCode();
    touch = SqlStatement();
    QString rollbackError;
    const bool rolledBack = bank().execute(QStringLiteral("ROLLBACK"), &rollbackError);
    if (!touched)
        return fail(bank().reason(why, code));
    if (!rolledBack)
        return fail(bank().reason(rollbackError, bank().errorCode()));
    // Proven writable, folder and all: from here on ticks go through the write-ahead log. A bank
    // that keeps its rollback journal (another program has it open) stores them all the same.
    if (bank().journalMode() != QLatin1String("wal") && !bank().useWriteAheadLog(&why))
        qInfo("The question bank keeps its rollback journal: %s", qPrintable(why));
    return true;
}

bool TableCursor::write(qsizetype place, const QVector<int> &marks, const QVariantList &values)
{
    // A bank moved, replaced or deleted since it was opened would take the ticks out of sight.
    if (!bank().stillNamesItsFile())
        return fail(bank().movedAway());
    QString message;
    SqlStatement &update = m_writers[marks];
    if (!update.isValid()) {
        QStringList assignments;
        for (const int c : marks)
            assignments << BankSchema::quoted(columns().at(c)) + QStringLiteral(" = ?");
        update = bank().prepare(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(BankSchema::quoted(m_table), assignments.join(u", ")), &message);
    }
    if (!update.isValid() || !update.run(QVariantList(values) << keyAt(place), &message))
        return fail(bank().describe(tr("could not be written: %1").arg(message), bank().errorCode()));
    if (bank().changes() != 1)
        return fail(bank().describe(tr("no longer holds this question.")));
    return true;
}
