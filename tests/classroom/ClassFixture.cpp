/*
 * Builds FinishedAttempt values for the class server's tests and turns names into stable UUIDs.
 * attempt fixes the timing, bank path and pass mark, passes a score of 700 or more, and makes one
 * question per entry of `rights`.
 */
#include "ClassFixture.h"

#include <QStringList>

namespace ClassFixture {

QUuid namedId(const QString &name)
{
    static const QUuid space = QUuid::fromString(QStringLiteral("{5f0c5c3e-9a77-4f7e-9c1a-2b3d4e5f6a7b}"));
    // A version-5 UUID from a fixed namespace, so the same name gives the same UUID in every
    // process.
    return QUuid::createUuidV5(space, name);
}

FinishedAttempt attempt(const QString &candidate, int exam, int score, const QList<bool> &rights,
                        const QStringList &topics, int minutesAfter)
{
    FinishedAttempt made;
    // A random id on each call, so two attempts made with equal arguments still differ.
    made.id = QUuid::createUuid();
    made.candidate = candidate;
    made.exam = exam;
    made.bank = QStringLiteral("/seat/orvex09.mdb");
    made.startedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC).addSecs(60 * minutesAfter);
    made.endedAt = made.startedAt.addSecs(60 * 75);
    made.minutesUsed = 75;
    made.score = score;
    made.passMark = 700;
    made.passed = score >= 700;
    for (int i = 0; i < rights.size(); ++i) {
        AttemptQuestion question;
        question.id = 101 + i;
        // Topics cycle by index; with the default {"net", ""} question 101 gets net and 102 gets
        // no topic.
        question.topic = topics.isEmpty() ? QString() : topics.at(i % topics.size());
        // The ticks follow `rights`: the first box is ticked when the answer is right, the third
        // when it is wrong, and the fourth on even indexes.
        question.ticked = {rights.at(i), false, !rights.at(i), i % 2 == 0};
        question.right = rights.at(i);
        made.questions << question;
    }
    return made;
}

} // namespace ClassFixture
