/*
 * Checks ExamScore::of against a table of question and missed counts: the points, the pass flag,
 * the verdict for a given exam, and the two display strings. The expected points match 1000 ×
 * (questions − missed) / questions rounded down and held to 0..1000. A pass needs 700 or more, and
 * an exam with no questions never passes.
 */
#include "scoring/ExamScore.h"

#include <QtTest>

class TestExamScore final : public QObject
{
    Q_OBJECT

private slots:
    void score_data();
    void score();
};

void TestExamScore::score_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("missed");
    QTest::addColumn<int>("exam");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("verdict");
    // The written exam: 58 questions, pass at 700.
    QTest::newRow("58, none missed") << 58 << 0 << 1 << 1000 << "Congratulations!";
    // 57 of 58 right gives 57000/58 = 982.8, shown as 982, so partial points are dropped, not
    // rounded up.
    QTest::newRow("58, one missed") << 58 << 1 << 2 << 982 << "Congratulations!";
    QTest::newRow("58, 17 missed: the last pass") << 58 << 17 << 1 << 706 << "Congratulations!";
    QTest::newRow("58, 18 missed: the first fail") << 58 << 18 << 2 << 689 << "Please try again!";
    // The same count as the row above; only exam 3 changes the wording of the fail.
    QTest::newRow("58, 18 missed on exam 3") << 58 << 18 << 3 << 689 << "Sorry, Please try again!";
    QTest::newRow("58, 29 missed") << 58 << 29 << 1 << 500 << "Please try again!";
    QTest::newRow("58, all missed") << 58 << 58 << 3 << 0 << "Sorry, Please try again!";
    // A bank with another number of questions is scored on what it holds.
    QTest::newRow("4, all missed") << 4 << 4 << 1 << 0 << "Please try again!";
    // 7 of 10 right gives exactly 700, which passes, so the pass mark is inclusive.
    QTest::newRow("10, 3 missed: exactly the pass mark") << 10 << 3 << 1 << 700 << "Congratulations!";
    QTest::newRow("59, all missed") << 59 << 59 << 2 << 0 << "Please try again!";
    // 42 of 59 right gives 42000/59 = 711.9, shown as 711.
    QTest::newRow("59, 17 missed") << 59 << 17 << 2 << 711 << "Congratulations!";
    QTest::newRow("one question, right") << 1 << 0 << 1 << 1000 << "Congratulations!";
    // Counts that cannot be: held to what the exam holds, never past 0..1000.
    QTest::newRow("more missed than questions") << 4 << 9 << 1 << 0 << "Please try again!";
    // -1 missed is held to none missed, which gives full marks rather than more than 1000.
    QTest::newRow("negative missed") << 4 << -1 << 1 << 1000 << "Congratulations!";
    QTest::newRow("no questions at all fails") << 0 << 0 << 1 << 0 << "Please try again!";
}

void TestExamScore::score()
{
    QFETCH(int, questions);
    QFETCH(int, missed);
    QFETCH(int, exam);
    QFETCH(int, points);
    QFETCH(QString, verdict);
    const ExamScore score = ExamScore::of(questions, missed);
    QCOMPARE(score.points, points);
    // The expected flag is worked out here from points and question count, so every row also
    // checks that passed agrees with the 700 mark.
    QCOMPARE(score.passed, points >= 700 && questions > 0);
    QCOMPARE(score.verdict(exam), verdict);
    QCOMPARE(score.pointsText(), QString::number(points) + QStringLiteral("/1000"));
    QCOMPARE(score.passMarkText(), QStringLiteral("700/1000"));
}

QTEST_GUILESS_MAIN(TestExamScore)
#include "tst_examscore.moc"
