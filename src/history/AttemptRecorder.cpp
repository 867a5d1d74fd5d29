/*
 * Fills a finished attempt's questions from the question bank, then hands the attempt to the
 * history store. readQuestions checks the exam number against the catalogue and fills in an empty
 * bank path. It then reads the bank's topics and runs one joined query over the exam's response
 * and key tables, turning each row into an AttemptQuestion. record runs readQuestions first, so
 * HistoryStore::record is never reached when the reading fails.
 */
#include "AttemptRecorder.h"

#include "HistoryStore.h"

#include "bank/BankConnection.h"
#include "bank/BankSchema.h"
#include "bank/ExamCatalogue.h"
#include "bank/QuestionTopics.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString recorderText(const char *text)
{
    return QCoreApplication::translate("AttemptRecorder", text);
}

// The response and key rows side by side; `<>` judges a NULL mark as the score count does.
QString questionsStatement(const ExamEntry &exam)
{
    QStringList ticks;
    QStringList differs;
    for (const QString &mark : BankSchema::markFields()) {
        ticks << QStringLiteral("r.%1").arg(mark);
        differs << QStringLiteral("(r.%1 <> k.%1)").arg(mark);
    }
    // With marks a and b the statement reads SELECT r.ID, r.a, r.b, CASE WHEN (r.a <> k.a) OR (r.b
    // <> k.b) THEN 0 ELSE 1 END. A comparison with NULL is never true, so a NULL mark alone does
    // not make the question wrong.
    return QStringLiteral("SELECT r.ID, %1, CASE WHEN %2 THEN 0 ELSE 1 END FROM %3 AS r INNER JOIN %4 AS k ON r.ID = k.ID "
                          "ORDER BY r.ID")
        .arg(ticks.join(QStringLiteral(", ")), differs.join(QStringLiteral(" OR ")),
             BankSchema::quoted(exam.responseTable), BankSchema::quoted(exam.keyTable));
}

bool isTicked(const QVariant &mark)
{
    return !mark.isNull() && mark.toLongLong() != 0;
}

} // namespace

bool AttemptRecorder::readQuestions(BankConnection &bank, FinishedAttempt &attempt, QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = recorderText("the answers could not be read from the question bank %1 (%2).")
                         .arg(QDir::toNativeSeparators(bank.path()), why);
        return false;
    };
    const ExamEntry *exam = ExamCatalogue::find(attempt.exam);
    // The second test also rejects an entry whose own number differs from the one asked for.
    if (!exam || attempt.exam != exam->exam)
        return fail(recorderText("there is no exam %1").arg(attempt.exam));
    if (attempt.bank.isEmpty())
        attempt.bank = bank.path();

    QString why;
    const std::optional<QuestionTopics> topics = QuestionTopics::read(bank, exam->exam, &why);
    if (!topics)
        return fail(why);
    SqlStatement rows = bank.prepare(questionsStatement(*exam), &why);
    if (!rows.isValid())
        return fail(why);
    QList<AttemptQuestion> questions;
    SqlStatement::Step step;
    while ((step = rows.step()) == SqlStatement::Step::Row) {
        AttemptQuestion question;
        question.id = int(rows.integer(0));
        // Columns 1 to 4 are the first four marks in the order the statement lists them, and
        // column 5 is the CASE result.
        for (int k = 0; k < 4; ++k)
            question.ticked[k] = isTicked(rows.value(1 + k));
        question.right = rows.integer(5) != 0;
        question.topic = topics->topicOf(question.id);
        questions << question;
    }
    if (step == SqlStatement::Step::Error)
        return fail(rows.errorString());
    // The attempt's questions are replaced only after every row was read, so a failing step leaves
    // them as they were.
    attempt.questions = questions;
    return true;
}

bool AttemptRecorder::record(BankConnection &bank, FinishedAttempt &attempt, HistoryStore &history, QString *error)
{
    return readQuestions(bank, attempt, error) && history.record(attempt, error);
}
