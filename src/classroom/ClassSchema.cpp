/*
 * Builds the SQL text and bound parameters that the class server uses: the schema creation script,
 * role grants, presence and version queries, and the submit call. Creation runs the table and
 * function script first, then records the version row, then grants rights. Grant statements splice
 * the role identifiers in as given, so callers pass them already quoted. A submit sends twelve
 * text parameters that the statement casts in SQL, with the questions packed as one compact JSON
 * array that `json_to_recordset` unpacks on the server.
 */
#include "ClassSchema.h"

#include "history/FinishedAttempt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The seat's login may do one thing: hand attempts to submit_attempt, which checks nothing a
// seat could bend, runs as the schema's owner and returns only whether the attempt was new. A
// seat's INSERT right on the tables alone would not do: ON CONFLICT (uuid) needs SELECT on the
// key, and with it a seat could read everyone's results.
constexpr const char *Tables = R"sql(
CREATE SCHEMA quorvane;
REVOKE ALL ON SCHEMA quorvane FROM PUBLIC;
CREATE TABLE quorvane.quorvane_schema (
    version integer NOT NULL,
    created_at timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE quorvane.attempts (
    uuid uuid PRIMARY KEY,
    candidate text NOT NULL,
    exam integer NOT NULL CHECK (exam > 0),
    bank text NOT NULL,
    started_at timestamptz NOT NULL,
    ended_at timestamptz NOT NULL,
    minutes_used integer NOT NULL CHECK (minutes_used >= 0),
    score integer NOT NULL CHECK (score BETWEEN 0 AND 1000),
    pass_mark integer NOT NULL,
    passed boolean NOT NULL,
    ending text NOT NULL CHECK (ending IN ('end-exam', 'time-out')),
    seat text NOT NULL,
    received_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX attempts_candidate ON quorvane.attempts (candidate, exam, ended_at);
CREATE TABLE quorvane.attempt_questions (
    attempt uuid NOT NULL REFERENCES quorvane.attempts (uuid) ON DELETE CASCADE,
    position integer NOT NULL CHECK (position > 0),
    question_id integer NOT NULL,
    topic text,
    ticked text NOT NULL CHECK (ticked ~ '^[01]{4}$'),
    correct boolean NOT NULL,
    PRIMARY KEY (attempt, position)
);
CREATE INDEX attempt_questions_question ON quorvane.attempt_questions (question_id);
CREATE FUNCTION quorvane.submit_attempt(
    p_uuid uuid, p_candidate text, p_exam integer, p_bank text,
    p_started_at timestamptz, p_ended_at timestamptz, p_minutes_used integer,
    p_score integer, p_pass_mark integer, p_passed boolean, p_ending text, p_questions json)
RETURNS boolean
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $fn$
BEGIN
    INSERT INTO quorvane.attempts (uuid, candidate, exam, bank, started_at, ended_at, minutes_used,
                                   score, pass_mark, passed, ending, seat)
    VALUES (p_uuid, p_candidate, p_exam, p_bank, p_started_at, p_ended_at, p_minutes_used,
            p_score, p_pass_mark, p_passed, p_ending, session_user)
    ON CONFLICT (uuid) DO NOTHING;
    IF NOT FOUND THEN
        RETURN false;
    END IF;
    INSERT INTO quorvane.attempt_questions (attempt, position, question_id, topic, ticked, correct)
    SELECT p_uuid, q.position, q.question_id, NULLIF(q.topic, ''), q.ticked, q.correct
    FROM json_to_recordset(p_questions)
         AS q(position integer, question_id integer, topic text, ticked text, correct boolean);
    RETURN true;
END
$fn$;
REVOKE ALL ON FUNCTION quorvane.submit_attempt(uuid, text, integer, text, timestamptz, timestamptz, integer,
                                               integer, integer, boolean, text, json) FROM PUBLIC;
)sql";

// The GRANT names the function by its argument types, so this list must match the `CREATE
// FUNCTION` and `REVOKE` in `Tables` exactly.
QString submitSignature()
{
    return QStringLiteral("quorvane.submit_attempt(uuid, text, integer, text, timestamptz, timestamptz, integer, "
                          "integer, integer, boolean, text, json)");
}

QByteArray utcText(const QDateTime &moment)
{
    // The time is written in UTC with milliseconds, so the server reads the same instant whatever
    // the seat's time zone. An invalid time becomes empty, which `orNull` sends as NULL, and the
    // NOT NULL column then refuses it.
    return moment.isValid() ? moment.toUTC().toString(Qt::ISODateWithMs).toUtf8() : QByteArray();
}

} // namespace

QStringList ClassSchema::creationStatements(const QString &seatIdentifier, const QString &instructorIdentifier)
{
    // The script comes first because the version row and the grants need the schema, its tables
    // and the function to exist.
    QStringList statements{QString::fromLatin1(Tables)};
    // This row is what `versionQuery`'s `max(version)` later reads back.
    statements << QStringLiteral("INSERT INTO quorvane.quorvane_schema (version) VALUES (%1)").arg(Version);
    statements << grantStatements(seatIdentifier, instructorIdentifier);
    return statements;
}

QStringList ClassSchema::grantStatements(const QString &seatIdentifier, const QString &instructorIdentifier)
{
    // GRANT accepts a list of roles, so both get the rights they share in one statement.
    const QString both = seatIdentifier + QStringLiteral(", ") + instructorIdentifier;
    // Only the instructor may read the results, and only the seat may execute the submit function,
    // so a seat can add attempts but never read them.
    return {
        QStringLiteral("GRANT USAGE ON SCHEMA quorvane TO %1").arg(both),
        QStringLiteral("GRANT SELECT ON quorvane.quorvane_schema TO %1").arg(both),
        QStringLiteral("GRANT SELECT ON quorvane.attempts, quorvane.attempt_questions TO %1").arg(instructorIdentifier),
        QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(submitSignature(), seatIdentifier),
    };
}

QByteArray ClassSchema::presenceQuery()
{
    // to_regclass answers NULL for a missing table without an error, and needs no rights on it.
    return QByteArrayLiteral("SELECT to_regclass('quorvane.quorvane_schema') IS NOT NULL");
}

QByteArray ClassSchema::versionQuery()
{
    // On an empty table this still returns one row with a NULL, rather than no row.
    return QByteArrayLiteral("SELECT max(version) FROM quorvane.quorvane_schema");
}

QByteArray ClassSchema::submitStatement()
{
    // The explicit casts let every parameter go as untyped text and select exactly the function's
    // twelve-argument signature.
    return QByteArrayLiteral("SELECT quorvane.submit_attempt($1::uuid, $2::text, $3::integer, $4::text, "
                             "$5::timestamptz, $6::timestamptz, $7::integer, $8::integer, $9::integer, "
                             "$10::boolean, $11::text, $12::json)");
}

QList<std::optional<QByteArray>> ClassSchema::submitParameters(const FinishedAttempt &attempt)
{
    QJsonArray questions;
    int position = 0;
    // Positions count from 1 in the order of `attempt.questions`, which meets the `position > 0`
    // check.
    for (const AttemptQuestion &question : attempt.questions) {
        QByteArray ticked;
        // One digit per mark; for example, marks true, false, false, true give "1001". The
        // column's check accepts exactly four digits, so any other count is refused as bad data.
        for (bool mark : question.ticked)
            ticked += mark ? '1' : '0';
        questions.append(QJsonObject{{QStringLiteral("position"), ++position},
                                     {QStringLiteral("question_id"), question.id},
                                     {QStringLiteral("topic"), question.topic},
                                     {QStringLiteral("ticked"), QString::fromLatin1(ticked)},
                                     {QStringLiteral("correct"), question.right}});
    }
    // Only the UUID and the two times pass through this, so an empty candidate or bank is sent as
    // empty text, not NULL.
    auto orNull = [](const QByteArray &text) -> std::optional<QByteArray> {
        return text.isEmpty() ? std::nullopt : std::optional<QByteArray>(text);
    };
    // The order must match `$1` to `$12` in `submitStatement`.
    return {
        orNull(attempt.id.isNull() ? QByteArray() : attempt.id.toByteArray(QUuid::WithoutBraces)),
        attempt.candidate.toUtf8(),
        QByteArray::number(attempt.exam),
        attempt.bank.toUtf8(),
        orNull(utcText(attempt.startedAt)),
        orNull(utcText(attempt.endedAt)),
        QByteArray::number(attempt.minutesUsed),
        QByteArray::number(attempt.score),
        QByteArray::number(attempt.passMark),
        QByteArray(attempt.passed ? "true" : "false"),
        QByteArray(attempt.ending == AttemptEnding::TimeOut ? "time-out" : "end-exam"),
        QJsonDocument(questions).toJson(QJsonDocument::Compact),
    };
}
