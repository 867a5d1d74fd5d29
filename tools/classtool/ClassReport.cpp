/*
 * Builds the class report's three tables from the attempts on the class server: per candidate and
 * exam, per topic, and the questions missed most. Each query takes the exam number as $1, where
 * NULL means every exam. read() runs the queries in order and returns at the first failure. Values
 * arrive as text and are copied into ReportTable rows; the percentages are worked out here from
 * the counts.
 */
#include "ClassReport.h"

#include "classroom/PgSession.h"

namespace {

// The last score and pass come from the attempt with the latest ended_at, with received_at
// breaking ties; array_agg(...)[1] picks that attempt's value.
constexpr const char *CandidatesQuery = R"sql(
SELECT candidate, exam, count(*),
       (array_agg(score ORDER BY ended_at DESC, received_at DESC))[1],
       max(score),
       (array_agg(passed ORDER BY ended_at DESC, received_at DESC))[1]
FROM quorvane.attempts
WHERE $1::integer IS NULL OR exam = $1::integer
GROUP BY candidate, exam
ORDER BY candidate, exam
)sql";

// Each topic group has at least one row, so the division never sees zero. The cast to numeric
// keeps the share from being cut to a whole number. Untopiced answers form one group, shown as an
// empty topic.
constexpr const char *TopicsQuery = R"sql(
SELECT coalesce(q.topic, ''), count(*) FILTER (WHERE q.correct), count(*)
FROM quorvane.attempt_questions q JOIN quorvane.attempts a ON a.uuid = q.attempt
WHERE $1::integer IS NULL OR a.exam = $1::integer
GROUP BY q.topic
ORDER BY count(*) FILTER (WHERE q.correct)::numeric / count(*), coalesce(q.topic, '')
)sql";

// Only questions missed at least once are listed: most misses first, then the higher miss share,
// then exam and question for a fixed order. $2 caps the count.
constexpr const char *QuestionsQuery = R"sql(
SELECT a.exam, q.question_id, coalesce(max(q.topic), ''), count(*) FILTER (WHERE NOT q.correct), count(*)
FROM quorvane.attempt_questions q JOIN quorvane.attempts a ON a.uuid = q.attempt
WHERE $1::integer IS NULL OR a.exam = $1::integer
GROUP BY a.exam, q.question_id
HAVING count(*) FILTER (WHERE NOT q.correct) > 0
ORDER BY count(*) FILTER (WHERE NOT q.correct) DESC,
         count(*) FILTER (WHERE NOT q.correct)::numeric / count(*) DESC, a.exam, q.question_id
LIMIT $2::integer
)sql";

// A NULL column reads as an empty string.
QString text(const std::optional<QString> &field)
{
    return field.value_or(QString());
}

// A share in percent with one decimal, rounded half up.
QString percent(qint64 part, qint64 whole)
{
    // With no answers there is no share, so the cell shows a dash.
    if (whole <= 0)
        return QStringLiteral("-");
    // Adding whole before dividing by 2 * whole rounds half up. For 1 of 3: (2000 + 3) / 6 = 333,
    // giving "33.3". For 1 of 16 (6.25 %): 2016 / 32 = 63, giving "6.3".
    const qint64 tenths = (part * 2000 + whole) / (2 * whole);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

ClassServerError ClassReport::read(PgSession &session, const Options &options, QList<ReportTable> *tables)
{
    // The exam goes to the server as text, or as NULL when no exam was chosen.
    const std::optional<QByteArray> exam = options.exam ? std::optional(QByteArray::number(*options.exam)) : std::nullopt;

    const PgReply candidates = session.run(CandidatesQuery, {exam});
    if (candidates.error.isError())
        return candidates.error;
    ReportTable perCandidate(QStringLiteral("Candidates: each exam's attempts, last and best score"),
                             {QStringLiteral("candidate"), QStringLiteral("exam"), QStringLiteral("attempts"),
                              QStringLiteral("last"), QStringLiteral("best"), QStringLiteral("last passed")},
                             {false, true, true, true, true, false});
    for (const auto &row : candidates.rows) {
        // The server sends booleans as "t" or "f"; anything other than "t", NULL included, shows
        // as "no".
        perCandidate.addRow({text(row.value(0)), text(row.value(1)), text(row.value(2)), text(row.value(3)),
                             text(row.value(4)), text(row.value(5)) == QLatin1String("t") ? QStringLiteral("yes") : QStringLiteral("no")});
    }

    const PgReply topics = session.run(TopicsQuery, {exam});
    if (topics.error.isError())
        return topics.error;
    ReportTable perTopic(QStringLiteral("Topics, weakest first: answers right across the class"),
                         {QStringLiteral("topic"), QStringLiteral("right"), QStringLiteral("answered"), QStringLiteral("% right")},
                         {false, true, true, true});
    for (const auto &row : topics.rows) {
        const QString topic = text(row.value(0));
        // Both a NULL and an empty topic appear as "(no topic)".
        perTopic.addRow({topic.isEmpty() ? QStringLiteral("(no topic)") : topic, text(row.value(1)), text(row.value(2)),
                         percent(text(row.value(1)).toLongLong(), text(row.value(2)).toLongLong())});
    }

    // The row limit is bound as $2.
    const PgReply questions = session.run(QuestionsQuery, {exam, QByteArray::number(options.topQuestions)});
    if (questions.error.isError())
        return questions.error;
    ReportTable missed(QStringLiteral("Questions the class misses most"),
                       {QStringLiteral("exam"), QStringLiteral("question"), QStringLiteral("topic"),
                        QStringLiteral("missed"), QStringLiteral("asked"), QStringLiteral("% missed")},
                       {true, true, false, true, true, true});
    for (const auto &row : questions.rows) {
        missed.addRow({text(row.value(0)), text(row.value(1)), text(row.value(2)), text(row.value(3)), text(row.value(4)),
                       percent(text(row.value(3)).toLongLong(), text(row.value(4)).toLongLong())});
    }

    *tables = {perCandidate, perTopic, missed};
    // `tables` is assigned only once all three queries have succeeded, so on error the caller's
    // list is unchanged.
    return {};
}
