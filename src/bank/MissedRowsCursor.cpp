/*
 * Lists the IDs of questions an exam's candidate got wrong by merging the response and key tables
 * in ID order, then serves each row by rerunning the score statement filtered to that ID. open()
 * does all the finding up front. It answers NotHere, telling the caller to fall back to the
 * statement, when the selector is a study one, a marks index is missing, or IDs are not strictly
 * ascending integers. Failures are recorded through the base cursor's fail().
 */
#include "MissedRowsCursor.h"

#include "BankSchema.h"
#include "ExamCatalogue.h"
#include "Statements.h"

namespace {

// Columns of a marks scan: the ID, then the four marks.
constexpr int IdColumn = 0;
constexpr int MarkCount = 4;

// The statement's join pairs rows with equal IDs; reading in order pairs them only where each
// table holds every ID once, as a whole number.
bool nextId(const SqlStatement &scan, qint64 *last, bool first, qint64 *id)
{
    // Reads the current row's ID. It gives false for a non-integer ID or for one not above the
    // previous, such as 4 then 4, which ends the merge with NotHere.
    if (scan.storageClass(IdColumn, id) != SQLITE_INTEGER)
        return false;
    if (!first && *id <= *last)
        return false;
    *last = *id;
    return true;
}

} // namespace

// The semicolon is stripped because the statement is later wrapped as a subquery inside
// parentheses, where a closing semicolon would not parse.
MissedRowsCursor::MissedRowsCursor(std::shared_ptr<BankConnection> bank, int exam)
    : RecordCursor(std::move(bank))
    , m_exam(exam)
    , m_statement(withoutClosingSemicolon(Statements::ScoreSheetQuery(exam)))
{
}

// Reports success through its return and the answer through found; an index with the marks-index
// name on the same table, matched case-insensitively, counts. This is checked first because the
// scan's INDEXED BY clause makes preparing fail when the index is absent, which would turn a
// fallback into a failure.
bool MissedRowsCursor::hasMarksIndex(const QString &table, bool *found)
{
    QString message;
    SqlStatement query = bank().prepare(
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"
                       " AND tbl_name = ? COLLATE NOCASE"),
        &message);
    if (!query.isValid())
        return fail(unreadable(message));
    if (!query.bind(1, BankSchema::marksIndex(table)) || !query.bind(2, table))
        return fail(engineProblem(query));
    if (query.step() != SqlStatement::Step::Row)
        return fail(engineProblem(query));
    *found = query.integer(0) > 0;
    query.reset();
    return true;
}

SqlStatement MissedRowsCursor::marksInOrder(const QString &table)
{
    QStringList columns{QStringLiteral("ID")};
    columns << BankSchema::markFields();
    QString message;
    SqlStatement scan = bank().prepare(QStringLiteral("SELECT %1 FROM %2 INDEXED BY %3 ORDER BY ID")
                                           .arg(columns.join(QStringLiteral(", ")), BankSchema::quoted(table),
                                                BankSchema::quoted(BankSchema::marksIndex(table))),
                                       &message);
    // On failure the message is recorded here and the invalid statement is returned, so open()
    // only has to check validity.
    if (!scan.isValid())
        fail(unreadable(message));
    return scan;
}

// The statement's condition: (IDs equal AND mark 1 differs) OR mark 2 differs OR mark 3 differs
// OR mark 4 differs, where a row counts only when it is true; a comparison with a NULL is never
// true. The IDs of a pair are equal, so any mark that differs makes the question missed.
MissedRowsCursor::Verdict MissedRowsCursor::judge(const SqlStatement &response, const SqlStatement &key)
{
    // Example: response marks (1, 0, NULL, 1) against key (1, 1, 0, 1) is Missed at the second
    // mark, and NULLs are skipped. A mark stored as 1.0 against 1 gives AskTheStatement unless
    // some integer pair differs.
    bool unsure = false;
    for (int column = IdColumn + 1; column <= MarkCount; ++column) {
        qint64 givenValue = 0;
        qint64 rightValue = 0;
        const int given = response.storageClass(column, &givenValue);
        const int right = key.storageClass(column, &rightValue);
        if (given == SQLITE_NULL || right == SQLITE_NULL)
            continue;
        if (given == SQLITE_INTEGER && right == SQLITE_INTEGER) {
            if (givenValue != rightValue)
                return Verdict::Missed;
            continue;
        }
        // Fractions, texts and blobs meet the columns' affinities and collations.
        unsure = true;
    }
    return unsure ? Verdict::AskTheStatement : Verdict::Right;
}

bool MissedRowsCursor::askTheStatement(SqlStatement &statement, qint64 id, bool *missed)
{
    // The count over the statement filtered to this ID is nonzero exactly when the statement lists
    // the question, which settles the pair.
    if (!statement.bind(1, qlonglong(id)) || statement.step() != SqlStatement::Step::Row)
        return fail(engineProblem(statement));
    *missed = statement.integer(0) > 0;
    statement.reset();
    return true;
}

MissedRowsCursor::Opened MissedRowsCursor::failed(const QString &message)
{
    fail(message);
    return Opened::Failed;
}

MissedRowsCursor::Opened MissedRowsCursor::open()
{
    const ExamEntry *exam = ExamCatalogue::find(m_exam);
    // A study selector (11, 22, 33) finds an entry whose exam differs, so only a running exam is
    // served this way.
    if (!exam || exam->exam != m_exam)
        return Opened::NotHere;
    QString message;
    const SqlStatement rows = bank().prepare(m_statement, &message);
    if (!rows.isValid())
        return failed(unreadable(message));
    // Column names come from the full statement so that records read later line up with them.
    loadColumns(rows);

    bool responseIndexed = false;
    bool keyIndexed = false;
    if (!hasMarksIndex(exam->responseTable, &responseIndexed) || !hasMarksIndex(exam->keyTable, &keyIndexed))
        return Opened::Failed;
    if (!responseIndexed || !keyIndexed)
        return Opened::NotHere;

    SqlStatement response = marksInOrder(exam->responseTable);
    SqlStatement key = marksInOrder(exam->keyTable);
    SqlStatement oneRow = bank().prepare(QStringLiteral("SELECT count(*) FROM (%1) WHERE ID = ?").arg(m_statement),
                                         &message);
    if (!response.isValid() || !key.isValid())
        return Opened::Failed;
    if (!oneRow.isValid())
        return failed(unreadable(message));

    std::vector<qint64> ids;
    qint64 lastResponse = 0;
    qint64 lastKey = 0;
    bool firstResponse = true;
    bool firstKey = true;
    qint64 responseId = 0;
    qint64 keyId = 0;
    SqlStatement::Step responseStep = response.step();
    SqlStatement::Step keyStep = key.step();
    // Moves a scan's ID forward after a step. A step that is Done or Error leaves the ID as it is
    // and is reported after the loop.
    const auto advance = [](SqlStatement &scan, SqlStatement::Step *step, qint64 *last, bool *first, qint64 *id) {
        if (*step != SqlStatement::Step::Row)
            return true;
        const bool whole = nextId(scan, last, *first, id);
        *first = false;
        return whole;
    };
    if (!advance(response, &responseStep, &lastResponse, &firstResponse, &responseId)
        || !advance(key, &keyStep, &lastKey, &firstKey, &keyId))
        return Opened::NotHere;
    // A merge join: the side with the smaller ID steps, both sides step on equal IDs, and only
    // equal IDs are judged. With response IDs 1, 2, 4 against key IDs 1, 3, 4, the pair 1 and 1 is
    // judged, then 2 steps alone, then 3, then the pair 4 and 4 is judged.
    while (responseStep == SqlStatement::Step::Row || keyStep == SqlStatement::Step::Row) {
        const bool both = responseStep == SqlStatement::Step::Row && keyStep == SqlStatement::Step::Row;
        const bool stepResponse = responseStep == SqlStatement::Step::Row && (!both || responseId <= keyId);
        const bool stepKey = keyStep == SqlStatement::Step::Row && (!both || keyId <= responseId);
        if (both && responseId == keyId) {
            bool missed = false;
            switch (judge(response, key)) {
            case Verdict::Missed:
                missed = true;
                break;
            case Verdict::Right:
                break;
            case Verdict::AskTheStatement:
                if (!askTheStatement(oneRow, responseId, &missed))
                    return Opened::Failed;
                break;
            }
            if (missed)
                ids.push_back(responseId);
        }
        if (stepResponse) {
            responseStep = response.step();
            if (!advance(response, &responseStep, &lastResponse, &firstResponse, &responseId))
                return Opened::NotHere;
        }
        if (stepKey) {
            keyStep = key.step();
            if (!advance(key, &keyStep, &lastKey, &firstKey, &keyId))
                return Opened::NotHere;
        }
    }
    if (responseStep == SqlStatement::Step::Error)
        return failed(engineProblem(response));
    if (keyStep == SqlStatement::Step::Error)
        return failed(engineProblem(key));
    // The scans are reset. The row count is fixed here, which is why reach, findEnd and count have
    // nothing to do.
    response.reset();
    key.reset();
    m_ids = std::move(ids);
    m_size = qsizetype(m_ids.size());
    return Opened::Yes;
}

bool MissedRowsCursor::read(qsizetype place, Row *row, const QVector<int> &)
{
    QString message;
    // Each read runs the statement again, narrowed to the ID stored at this place; the marks
    // argument is not used.
    SqlStatement query = bank().prepare(QStringLiteral("SELECT * FROM (%1) WHERE ID = ?").arg(m_statement), &message);
    if (!query.isValid())
        return fail(unreadable(message));
    if (place < 0 || place >= qsizetype(m_ids.size()) || !query.bind(1, qlonglong(m_ids[std::size_t(place)])))
        return fail(engineProblem(query));
    const SqlStatement::Step step = query.step();
    if (step == SqlStatement::Step::Error)
        return fail(engineProblem(query));
    // Done means the statement no longer lists this ID, which it did when open() ran.
    if (step == SqlStatement::Step::Done)
        return fail(bank().describe(tr("no longer holds this question.")));
    Row values(columns().size());
    for (int c = 0; c < columns().size(); ++c)
        values[c] = query.value(c);
    query.reset();
    *row = std::move(values);
    return true;
}
