/*
 * Tests AttemptRecorder against a FixtureBank. readQuestions must fill each question's ticks,
 * topic and verdict from the exam's response and key tables, and those verdicts must agree with
 * the score sheet statement. record must store the attempt through HistoryStore, or store nothing
 * when the bank cannot be read. The data-driven test edits the bank tables through statements with
 * table-name placeholders before opening a read-only connection on it.
 */
#include "FixtureBank.h"
#include "HistoryFixture.h"

#include "history/AttemptRecorder.h"
#include "history/HistoryStore.h"

#include "bank/BankConnection.h"
#include "bank/ExamCatalogue.h"
#include "bank/QuestionTopics.h"
#include "bank/Statements.h"

#include <QTemporaryDir>
#include <QTest>

using namespace HistoryFixture;

namespace {

// The number of rows of the score statement: what the score sheet counts as missed.
int missedByTheScore(BankConnection &bank, int exam)
{
    QString error;
    // If the statement cannot be prepared, -1 is returned, which no count of questions equals, so
    // the comparison that uses it fails.
    SqlStatement rows = bank.prepare(Statements::ScoreSheetQuery(exam), &error);
    if (!rows.isValid())
        return -1;
    int count = 0;
    // Stepping stops on anything but a row, so an error ends the count just as the end of the rows
    // does.
    while (rows.step() == SqlStatement::Step::Row)
        ++count;
    return count;
}

FinishedAttempt header(int exam)
{
    // With zero questions, readQuestions alone supplies them; clearing the bank lets the test
    // check that readQuestions sets it to the connection's path.
    FinishedAttempt attempt = makeAttempt(QStringLiteral("Ann"), exam, at("2026-12-13T18:40:00Z"), 0);
    attempt.bank.clear();
    return attempt;
}

} // namespace

class TestAttemptRecorder : public QObject
{
    Q_OBJECT

private slots:
    void questionsAsTheScoreJudgesThem_data();
    void questionsAsTheScoreJudgesThem();
    void topicsFromTheBank();
    void recordsIntoTheHistory();
    void unreadableBankRecordsNothing();
};

void TestAttemptRecorder::questionsAsTheScoreJudgesThem_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<QStringList>("statements"); // on the fixture bank, whose table names stand as {r} and {k}
    QTest::addColumn<QList<int>>("wrong");       // question numbers (1 to 58) judged wrong

    // The fixture's key marks answer ((n - 1) % 4) + 1 of question n; every response mark is No.
    QTest::newRow("nothing ticked") << 1 << QStringList{} << [] {
        // No key mark is matched when nothing is ticked, so all 58 are wrong.
        QList<int> all;
        for (int n = 1; n <= 58; ++n)
            all << n;
        return all;
    }();
    // Copying every key mark into the response table makes all questions right before the two
    // edits below.
    QTest::newRow("every key ticked, exam 2")
        << 2 << QStringList{"UPDATE {r} SET correctanswer1 = (SELECT correctanswer1 FROM {k} WHERE {k}.ID = {r}.ID), "
                            "correctanswer2 = (SELECT correctanswer2 FROM {k} WHERE {k}.ID = {r}.ID), "
                            "correctanswer3 = (SELECT correctanswer3 FROM {k} WHERE {k}.ID = {r}.ID), "
                            "correctanswer4 = (SELECT correctanswer4 FROM {k} WHERE {k}.ID = {r}.ID)",
                            // One mark too many on question 5, one too few on question 6.
                            "UPDATE {r} SET correctanswer4 = 1 WHERE ID = 105",
                            "UPDATE {r} SET correctanswer2 = 0 WHERE ID = 106"}
        << QList<int>{5, 6};
    // Marks that no bank of ours holds: judged by the score statement's rule all the same.
    QTest::newRow("a NULL key mark and a mark of 2, exam 3")
        << 3 << QStringList{"UNCONSTRAIN {k}", "UNCONSTRAIN {r}", "UPDATE {r} SET correctanswer1 = 1",
                            "UPDATE {r} SET correctanswer1 = 0, correctanswer2 = 1, correctanswer3 = 1 WHERE ID = 102",
                            "UPDATE {k} SET correctanswer3 = NULL WHERE ID = 102",
                            "UPDATE {k} SET correctanswer2 = 2 WHERE ID = 105"}
        << [] {
               // Every question keyed 1 is ticked 1. Question 2 differs from its key only where
               // the key's mark is NULL, which the score does not count; question 5's key mark
               // of 2 differs from the candidate's 0.
               QList<int> wrong;
               // Traced: question 1's key is answer 1 and it is ticked, so it is right; question
               // 3's key is answer 3 but only mark 1 is ticked, so it is wrong. Question 2 is
               // ticked 2 and 3 against a key of 2 with mark 3 NULL, so it is right; question 5
               // has mark 1 as its key, but its key's mark 2 of 2 is set, so it is wrong. That
               // leaves 15 right and 43 wrong.
               for (int n = 1; n <= 58; ++n)
                   if (((n - 1) % 4 != 0 && n != 2) || n == 5)
                       wrong << n;
               return wrong;
           }();
}

void TestAttemptRecorder::questionsAsTheScoreJudgesThem()
{
    QFETCH(int, exam);
    QFETCH(QStringList, statements);
    QFETCH(QList<int>, wrong);

    FixtureBank fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    const ExamEntry *entry = ExamCatalogue::find(exam);
    QString error;
    for (QString statement : statements) {
        // The placeholders become the exam's own response and key table names.
        statement.replace(QStringLiteral("{r}"), entry->responseTable).replace(QStringLiteral("{k}"), entry->keyTable);
        // "UNCONSTRAIN " is 12 characters, so mid(12) is the table whose constraints are lifted to
        // admit NULL and 2.
        if (statement.startsWith(QStringLiteral("UNCONSTRAIN ")))
            QVERIFY2(fixture.unconstrain(statement.mid(12), &error), qPrintable(error));
        else
            QVERIFY2(fixture.run({statement}, &error), qPrintable(error));
    }
    // The connection opens only after all edits, so it reads the edited tables.
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(bank, qPrintable(error));

    FinishedAttempt attempt = header(exam);
    QVERIFY2(AttemptRecorder::readQuestions(*bank, attempt, &error), qPrintable(error));
    QCOMPARE(attempt.bank, bank->path());
    QCOMPARE(attempt.questions.size(), 58);
    // Mark k of a question is compared with bit k of that row's value in this map.
    const QHash<qint64, int> ticks = fixture.markBits(entry->responseTable);
    QList<int> judgedWrong;
    for (int n = 1; n <= 58; ++n) {
        const AttemptQuestion &q = attempt.questions.at(n - 1);
        // Question n sits at index n - 1 with id 100 + n.
        QCOMPARE(q.id, 100 + n);
        // This fixture bank has no topic tables, so every topic stays empty.
        QVERIFY(q.topic.isEmpty());
        for (int k = 0; k < 4; ++k)
            QCOMPARE(q.ticked[k], bool(ticks.value(q.id) & (1 << k)));
        if (!q.right)
            judgedWrong << n;
    }
    QCOMPARE(judgedWrong, wrong);
    // The count of wrong questions must also equal the rows of the score statement itself.
    QCOMPARE(int(judgedWrong.size()), missedByTheScore(*bank, exam));
}

void TestAttemptRecorder::topicsFromTheBank()
{
    // The topic list compared below shows readQuestions reading four questions from this bank.
    FixtureBank fixture(4);
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QString error;
    {
        auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, fixture.path());
        // Exam 2 gets topics on questions 101 and 103; the row for exam 1's question 102 must not
        // leak into exam 2.
        QVERIFY2(bank && QuestionTopics::createTables(*bank, &error)
                     && QuestionTopics::insertTopic(*bank, {QStringLiteral("storage"), QStringLiteral("Storage")}, 1, &error)
                     && QuestionTopics::insertQuestionTopic(*bank, 2, 101, QStringLiteral("storage"), &error)
                     && QuestionTopics::insertQuestionTopic(*bank, 2, 103, QStringLiteral("storage"), &error)
                     && QuestionTopics::insertQuestionTopic(*bank, 1, 102, QStringLiteral("storage"), &error),
                 qPrintable(error));
    }
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(bank, qPrintable(error));
    FinishedAttempt attempt = header(2);
    QVERIFY2(AttemptRecorder::readQuestions(*bank, attempt, &error), qPrintable(error));
    QStringList topics;
    for (const AttemptQuestion &q : std::as_const(attempt.questions))
        topics << q.topic;
    // Only exam 2's rows count; a question the bank gives no topic has none.
    QCOMPARE(topics, (QStringList{QStringLiteral("storage"), QString(), QStringLiteral("storage"), QString()}));
}

void TestAttemptRecorder::recordsIntoTheHistory()
{
    FixtureBank fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    // Question 101's key is answer 1, so it is right. Question 102's key is answer 2 and it is
    // ticked with extra marks, so it is wrong; unticked questions are wrong too, which leaves
    // exactly one right.
    QVERIFY(fixture.setMarks(QStringLiteral("IIS_Exam1"), 101, {true, false, false, false}));
    QVERIFY(fixture.setMarks(QStringLiteral("IIS_Exam1"), 102, {true, true, false, true}));
    QTemporaryDir dir;
    HistoryStore history(dir.filePath(QStringLiteral("history.sqlite")));
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(bank, qPrintable(error));
    FinishedAttempt attempt = header(1);
    QVERIFY2(AttemptRecorder::record(*bank, attempt, history, &error), qPrintable(error));
    // record gives the attempt its id only on success.
    QVERIFY(!attempt.id.isNull());

    const QList<FinishedAttempt> stored = history.attempts(QStringLiteral("Ann"), &error);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.first().bank, bank->path());
    const QList<AttemptQuestion> questions = history.attemptQuestions(attempt.id, &error);
    QCOMPARE(questions.size(), 58);
    QVERIFY(questions.at(0).right);
    QCOMPARE(questions.at(1).ticked, (std::array<bool, 4>{true, true, false, true}));
    QVERIFY(!questions.at(1).right);
    QCOMPARE(std::count_if(questions.cbegin(), questions.cend(), [](const AttemptQuestion &q) { return q.right; }), 1);
}

void TestAttemptRecorder::unreadableBankRecordsNothing()
{
    FixtureBank fixture;
    QVERIFY2(fixture.isValid(), qPrintable(fixture.error()));
    QString error;
    // Exam 2's answers cannot be read once its table is gone, and the error must name that table.
    QVERIFY2(fixture.run({QStringLiteral("DROP TABLE IIS_Exam22")}, &error), qPrintable(error));
    auto bank = BankConnection::open(BankConnection::Access::ReadOnly, &error, fixture.path());
    QVERIFY2(bank, qPrintable(error));
    QTemporaryDir dir;
    HistoryStore history(dir.filePath(QStringLiteral("history.sqlite")));
    FinishedAttempt attempt = header(2);
    QVERIFY(!AttemptRecorder::record(*bank, attempt, history, &error));
    QVERIFY2(error.startsWith(QStringLiteral("the answers could not be read from the question bank ")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("IIS_Exam22")), qPrintable(error));
    // No id and no candidate show that nothing was written to the history.
    QVERIFY(attempt.id.isNull());
    QVERIFY(history.candidates(&error).isEmpty());
}

QTEST_GUILESS_MAIN(TestAttemptRecorder)
#include "tst_attemptrecorder.moc"
