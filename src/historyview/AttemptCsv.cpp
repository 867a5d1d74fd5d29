/*
 * Turns finished attempts into the two spreadsheet texts: attempts() writes one line per attempt
 * with its counts of questions and misses, questions() one line per question of each attempt. Both
 * pass every line through addLine(), which quotes each field with field() and ends the line with
 * CR LF, and both return the whole text as UTF-8 bytes. The helpers in the unnamed namespace turn
 * times, yes/no values, endings and UUIDs into the texts the fields hold.
 */
#include "AttemptCsv.h"

#include <QStringList>

#include <algorithm>

namespace {

QString time(const QDateTime &moment)
{
    // A default-constructed or otherwise invalid moment gives an empty field rather than a text.
    return moment.isValid() ? moment.toUTC().toString(Qt::ISODate) : QString();
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString ending(AttemptEnding ending)
{
    // Every ending other than TimeOut is written as end-exam.
    return ending == AttemptEnding::TimeOut ? QStringLiteral("time-out") : QStringLiteral("end-exam");
}

// The fields are quoted before the commas join them, so a comma inside a field never splits it;
// every line, the last one too, ends with CR LF.
void addLine(QString &out, const QStringList &fields)
{
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString &f : fields)
        quoted.append(AttemptCsv::field(f));
    out += quoted.join(u',');
    out += QStringLiteral("\r\n");
}

QString attemptId(const FinishedAttempt &attempt)
{
    return attempt.id.toString(QUuid::WithoutBraces);
}

} // namespace

QString AttemptCsv::field(const QString &value)
{
    // Examples: a,b becomes "a,b" and say "hi" becomes "say ""hi""", with each inner quote
    // doubled; a value with none of the four characters comes back unchanged.
    const bool quote = value.contains(u',') || value.contains(u'"') || value.contains(u'\n') || value.contains(u'\r');
    if (!quote)
        return value;
    QString escaped = value;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

QString AttemptCsv::ticked(const std::array<bool, 4> &marks)
{
    QStringList numbers;
    // The marks are indexed from 0 and written from 1: {false, true, false, true} gives "2 4", and
    // no marks give an empty field.
    for (std::size_t answer = 0; answer < marks.size(); ++answer) {
        if (marks[answer])
            numbers.append(QString::number(answer + 1));
    }
    return numbers.join(u' ');
}

QByteArray AttemptCsv::attempts(const QList<FinishedAttempt> &attempts)
{
    QString out;
    addLine(out, {QStringLiteral("attempt"), QStringLiteral("candidate"), QStringLiteral("exam"),
                  QStringLiteral("started_at"), QStringLiteral("ended_at"), QStringLiteral("minutes_used"),
                  QStringLiteral("score"), QStringLiteral("pass_mark"), QStringLiteral("passed"),
                  QStringLiteral("ending"), QStringLiteral("questions"), QStringLiteral("missed"),
                  QStringLiteral("bank")});
    for (const FinishedAttempt &a : attempts) {
        // Counts the questions not answered right; for an attempt with no questions the count is
        // 0, but the field below is left empty.
        const auto missed = std::count_if(a.questions.begin(), a.questions.end(),
                                          [](const AttemptQuestion &q) { return !q.right; });
        // Questions not read with the attempt are not counted as none.
        const QString questions = a.questions.isEmpty() ? QString() : QString::number(a.questions.size());
        // Both counts are empty rather than 0 when the attempt carries no questions.
        const QString missedText = a.questions.isEmpty() ? QString() : QString::number(missed);
        addLine(out, {attemptId(a), a.candidate, QString::number(a.exam), time(a.startedAt), time(a.endedAt),
                      QString::number(a.minutesUsed), QString::number(a.score), QString::number(a.passMark),
                      yesNo(a.passed), ending(a.ending), questions, missedText, a.bank});
    }
    return out.toUtf8();
}

QByteArray AttemptCsv::questions(const QList<FinishedAttempt> &attempts)
{
    QString out;
    addLine(out, {QStringLiteral("attempt"), QStringLiteral("candidate"), QStringLiteral("exam"),
                  QStringLiteral("ended_at"), QStringLiteral("number"), QStringLiteral("question_id"),
                  QStringLiteral("topic"), QStringLiteral("answers_ticked"), QStringLiteral("right")});
    for (const FinishedAttempt &a : attempts) {
        const QString id = attemptId(a);
        const QString exam = QString::number(a.exam);
        const QString ended = time(a.endedAt);
        // The number field is place + 1, so questions are numbered from 1 in list order; an
        // attempt with no questions adds no line at all.
        for (qsizetype place = 0; place < a.questions.size(); ++place) {
            const AttemptQuestion &q = a.questions.at(place);
            addLine(out, {id, a.candidate, exam, ended, QString::number(place + 1), QString::number(q.id), q.topic,
                          ticked(q.ticked), yesNo(q.right)});
        }
    }
    return out.toUtf8();
}
