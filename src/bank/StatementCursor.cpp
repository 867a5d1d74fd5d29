#include "StatementCursor.h"

namespace {

// A window holds at least this many rows, so that a result of a sensible size is read only once.
// It grows with the distance from the first row, as every fetch runs the statement from its start.
constexpr qsizetype WindowRows = 256;
constexpr qsizetype MostWindowRows = 16384;

} // namespace

StatementCursor::StatementCursor(std::shared_ptr<BankConnection> bank, const QString &statement)
    : RecordCursor(std::move(bank))
    , m_statement(withoutClosingSemicolon(statement))
{
}

bool StatementCursor::open()
{
    QString message;
    const SqlStatement query = bank().prepare(m_statement, &message);
    if (!query.isValid())
        return fail(unreadable(message));
    loadColumns(query);
    return true;
}

bool StatementCursor::reach(qsizetype place, bool toRead)
{
    if ((m_size >= 0 && place >= m_size) || inWindow(place))
        return true;
    // A counted row that is not about to be read is fetched only when it is.
    if (m_size >= 0 && !toRead)
        return true;
    return fetchWindow(place);
}

bool StatementCursor::findEnd()
{
    return m_size >= 0 || count();
}

bool StatementCursor::count()
{
    return countWith(QStringLiteral("SELECT count(*) FROM (%1)").arg(m_statement));
}

bool StatementCursor::fetchWindow(qsizetype place)
{
    // Backwards, the place is the window's last row.
    const qsizetype rows = qBound(WindowRows, place / 2, MostWindowRows);
    const qsizetype start = place < m_windowStart ? qMax<qsizetype>(0, place - rows + 1) : place;
    SqlStatement query = page(QStringLiteral("SELECT * FROM (%1)").arg(m_statement), rows, start);
    if (!query.isValid())
        return false;
    QVector<Row> window;
    SqlStatement::Step step;
    while ((step = query.step()) == SqlStatement::Step::Row) {
        Row row(columns().size());
        for (int c = 0; c < columns().size(); ++c)
            row[c] = query.value(c);
        window.append(std::move(row));
    }
    if (step == SqlStatement::Step::Error)
        return fail(engineProblem(query));
    query.reset();
    m_window = std::move(window);
    m_windowStart = start;
    if (m_window.size() < rows) {
        // The end of the rows; an empty window past the first row does not say where it is.
        if (!m_window.isEmpty() || start == 0)
            m_size = start + m_window.size();
        else if (!count())
            return false;
    }
    return true;
}

bool StatementCursor::read(qsizetype place, Row *row, const QVector<int> &)
{
    if (!inWindow(place) && !fetchWindow(place))
        return false;
    if (!inWindow(place))
        return fail(bank().describe(tr("no longer holds this question.")));
    *row = m_window.at(place - m_windowStart);
    return true;
}
