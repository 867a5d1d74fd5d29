/*
 * Drives the score sheet from end to end. Each test builds its own ShellFixture with a question
 * bank, sets up the responses and finishes an exam, then reads the ScoreSheet labels through the
 * text helper. scoreTable walks the pass boundary for all three exams. sheetControls checks
 * captions, colours, fonts and the layout of the buttons. The remaining tests cover how the score
 * is counted: the last tick before the end is counted, a second End Exam does not count again, and
 * an unreadable bank gives a warning and an empty score. Every test makes its own fixture, so no
 * state carries from one test to the next.
 */
#include "ResultsFixture.h"

#include "bank/RecordView.h"
#include "exam/ExamScreen.h"
#include "app/screenkit/ScreenClock.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

using namespace ResultsFixture;

class TestScoreSheet final : public QObject
{
    Q_OBJECT

private slots:
    void scoreTable_data();
    void scoreTable();
    void sheetControls_data();
    void sheetControls();
    void lastTickIsCounted_data();
    void lastTickIsCounted();
    void countedOnce();
    void failedCountIsReported();

private:
    static QString text(ShellFixture &f, const char *label);
};

// Reads a label's text on the score sheet. When the label is absent, it returns "<missing name>",
// so a comparison fails with the label named instead of dereferencing null.
QString TestScoreSheet::text(ShellFixture &f, const char *label)
{
    auto *l = f.control<QLabel>(ScreenNames::ScoreSheet, QString::fromLatin1(label));
    return l ? l->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(label));
}

void TestScoreSheet::scoreTable_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<int>("missed");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("verdict");
    // These are the expected sheets for each number missed. They fit a bank of 58 questions, with
    // 1000 × right / 58 rounded down. For example, 17 missed leaves 41 right, and 41000/58 = 706.9
    // is shown as 706/1000, the last pass above 700. 18 missed gives 689/1000, the first fail, and
    // 29 missed gives exactly 500.
    const struct {
        int missed;
        const char *score;
        bool pass;
    } table[] = {{0, "1000/1000", true}, {1, "982/1000", true},  {8, "862/1000", true}, {17, "706/1000", true},
                 {18, "689/1000", false}, {29, "500/1000", false}, {58, "0/1000", false}};
    // Every table row is added once per exam, which makes 21 rows in all. Only exam 3 words its
    // fail verdict with a leading "Sorry, ".
    for (int exam = 1; exam <= 3; ++exam) {
        const QString fail = exam == 3 ? QStringLiteral("Sorry, Please try again!") : QStringLiteral("Please try again!");
        for (const auto &row : table)
            QTest::addRow("exam %d, %d missed", exam, row.missed)
                << exam << row.missed << QString::fromLatin1(row.score)
                << (row.pass ? QStringLiteral("Congratulations!") : fail);
    }
}

void TestScoreSheet::scoreTable()
{
    QFETCH(int, exam);
    QFETCH(int, missed);
    ShellFixture f;
    QVERIFY(f.isValid());
    QVERIFY(answerAllBut(f.bank(), exam, missed));
    takeExam(f, exam);

    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    // Ending the exam must replace the exam screen with the sheet, not open the sheet on top of
    // it.
    QVERIFY(!f.isVisible(ExamScreenNames::of(exam).examScreen));
    QTEST(text(f, "lblScoreObtained"), "score");
    QTEST(text(f, "Label1"), "verdict");
    QCOMPARE(text(f, "lblPassScore"), QStringLiteral("700/1000"));
    // Scoring a readable bank raises no message box; failedCountIsReported is the case where
    // exactly one is raised.
    QVERIFY(f.prompts().asked.isEmpty());
}

void TestScoreSheet::sheetControls_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::newRow("markup in the name") << QStringLiteral("<b>Ann</b> & Co");
    QTest::newRow("no name typed") << QString();
}

void TestScoreSheet::sheetControls()
{
    QFETCH(QString, candidate);
    // There are four questions and no responses are set, so each one is wrong against its key. The
    // sheet therefore shows 0/1000 and exam 2's fail verdict.
    ShellFixture f(4);
    // The date is read on both sides of takeExam, so the date label may match either day if the
    // run crosses midnight.
    const QDate before = QDate::currentDate();
    takeExam(f, 2, candidate);
    const QDate after = QDate::currentDate();
    const ScreenName s = ScreenNames::ScoreSheet;
    QCOMPARE(f.window(s)->windowTitle(), QStringLiteral("Score Sheet"));

    const QList<QPair<const char *, QString>> captions = {
        {"lblScoreReport", "Examination Score Report"}, {"lblname", "Name"}, {"lblCandName", candidate},
        {"lblDate", "Date"}, {"lblExamination", "Examination:"}, {"lblExamTitle", "Tamsorel ORVEX Practice Exam"},
        {"lblPassingScore", "Pass Score:"}, {"lblPassScore", "700/1000"}, {"lblYourScore", "Your Score:"},
        {"lblScoreObtained", "0/1000"}, {"Label1", "Please try again!"}}; // all 4 of 4 missed
    for (const auto &[name, caption] : captions) {
        auto *label = f.control<QLabel>(s, QString::fromLatin1(name));
        QVERIFY2(label, name);
        QCOMPARE(label->text(), caption);
        // PlainText on every label keeps a name such as "<b>Ann</b> & Co" from being rendered as
        // rich text, and an empty name leaves the label blank.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->frameShape(), QFrame::Box);
        QCOMPARE(label->palette().color(QPalette::Window), QColor(192, 192, 192));
    }
    const QStringList days = {QLocale::system().toString(before, QLocale::ShortFormat),
                              QLocale::system().toString(after, QLocale::ShortFormat)};
    QVERIFY(days.contains(text(f, "lblExamDate")));
    // Only non-empty is checked, because the time shown depends on when the run happens.
    QVERIFY(!text(f, "lblExamTime").isEmpty());

    const QFont title = f.control<QLabel>(s, QStringLiteral("lblScoreReport"))->font();
    QVERIFY(title.bold() && title.underline());
    QCOMPARE(title.pointSizeF(), 13.5);
    for (const char *red : {"lblPassScore", "lblScoreObtained", "Label1"})
        QCOMPARE(f.control<QLabel>(s, QString::fromLatin1(red))->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    QCOMPARE(f.control<QLabel>(s, QStringLiteral("lblScoreObtained"))->font().pointSizeF(), 12.0);
    QCOMPARE(f.control<QLabel>(s, QStringLiteral("Label1"))->alignment(), Qt::AlignCenter);

    auto *print = f.control<QPushButton>(s, QStringLiteral("cmdPrint"));
    auto *answers = f.control<QPushButton>(s, QStringLiteral("CmdAnswers"));
    auto *exit = f.control<QPushButton>(s, QStringLiteral("CmdExit"));
    QCOMPARE(print->text(), QStringLiteral("&Print"));
    QCOMPARE(answers->text(), QStringLiteral("&View Answers"));
    QCOMPARE(exit->text(), QStringLiteral("&Exit "));
    // "&Exit " sits below the other two and is as wide as both together.
    QCOMPARE(exit->geometry().left(), print->geometry().left());
    QCOMPARE(exit->geometry().right(), answers->geometry().right());
    QVERIFY(exit->geometry().top() > print->geometry().bottom());
}

void TestScoreSheet::lastTickIsCounted_data()
{
    QTest::addColumn<bool>("byCountdown");
    QTest::newRow("End Exam") << false;
    QTest::newRow("countdown runs out") << true;
}

void TestScoreSheet::lastTickIsCounted()
{
    QFETCH(bool, byCountdown);
    ShellFixture f;
    QVERIFY(answerAllBut(f.bank(), 1, 1)); // only question 1 (key: answer 1) is still wrong
    f.values().ExamSelector = 1;
    f.screens().show(ScreenNames::ExamScreen1);
    auto *exam = f.screens().find<ExamScreen>(ScreenNames::ExamScreen1);
    // Ticking Check1 puts right the one wrong answer on question 1. The test passes only if this
    // last change is saved before the score is counted.
    f.control<QCheckBox>(ScreenNames::ExamScreen1, QStringLiteral("Check1"))->setChecked(true);
    if (byCountdown) {
        // 90 × 60 = 5400 ticks run the countdown out, so the exam ends by itself without End Exam.
        for (int second = 0; second < 90 * 60; ++second)
            exam->clock()->tick();
    } else {
        f.control<QPushButton>(ScreenNames::ExamScreen1, QStringLiteral("cmdEndExam"))->click();
    }
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    // 1000/1000 proves the final tick was counted; a lost tick would leave 57 of 58 right, shown
    // as 982/1000.
    QCOMPARE(text(f, "lblScoreObtained"), QStringLiteral("1000/1000"));
    QCOMPARE(text(f, "Label1"), QStringLiteral("Congratulations!"));
}

void TestScoreSheet::countedOnce()
{
    ShellFixture f;
    QVERIFY(answerAllBut(f.bank(), 1, 18));
    takeExam(f, 1);
    // This snapshot of the sheet is taken right after scoring and compared again after the round
    // trip through the missed-question review.
    const QStringList shown = {text(f, "lblScoreObtained"), text(f, "Label1"), text(f, "lblExamDate"),
                               text(f, "lblExamTime"), text(f, "lblCandName")};
    QCOMPARE(shown.first(), QStringLiteral("689/1000"));

    f.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdAnswers"))->click();
    QVERIFY(f.isVisible(ScreenNames::MissedReview1));
    QVERIFY(!f.isVisible(ScreenNames::ScoreSheet));
    // A changed candidate name must not reach the sheet on return, because the sheet is shown
    // again rather than filled again.
    f.values().CandidateName = QStringLiteral("Someone Else");
    f.control<QPushButton>(ScreenNames::MissedReview1, QStringLiteral("cmdScoreRep"))->click();
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    QVERIFY(!f.isVisible(ScreenNames::MissedReview1));
    QCOMPARE((QStringList{text(f, "lblScoreObtained"), text(f, "Label1"), text(f, "lblExamDate"),
                          text(f, "lblExamTime"), text(f, "lblCandName")}),
             shown);

    // End Exam run again on the exam screen with a changed answer: no recount.
    auto *exam = f.screens().find<ExamScreen>(ScreenNames::ExamScreen1);
    // Moving back to the first record makes Check1 belong to question 1, ID 101, and not to
    // wherever the view was left.
    exam->recordView()->moveFirst();
    f.control<QCheckBox>(ScreenNames::ExamScreen1, QStringLiteral("Check1"))->setChecked(true);
    exam->endExam();
    // The new tick does reach the bank, since answer 1 of ID 101 reads 1, yet the score below
    // stays 689/1000 because the exam is counted once.
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam1"), 101, 1), 1);
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    QCOMPARE(text(f, "lblScoreObtained"), QStringLiteral("689/1000"));
}

void TestScoreSheet::failedCountIsReported()
{
    ShellFixture f(4);
    f.values().ExamSelector = 1;
    f.screens().show(ScreenNames::ExamScreen1);
    const QString moved = f.bank().path() + QStringLiteral(".away");
    // Moving the bank file away while the exam screen is open makes the count fail on End Exam.
    QVERIFY(QFile::rename(f.bank().path(), moved));
    f.screens().find<ExamScreen>(ScreenNames::ExamScreen1)->endExam();
    // The file is renamed back at once, so the fixture finds it again for the rest of the test.
    QVERIFY(QFile::rename(moved, f.bank().path()));

    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    // Exactly one warning is raised, and its text begins with the fixed prefix followed by the
    // error.
    QCOMPARE(f.prompts().asked.size(), 1);
    QVERIFY2(f.prompts().asked.first().text.startsWith(QStringLiteral("The exam could not be scored: ")),
             qPrintable(f.prompts().asked.first().text));
    QCOMPARE(f.prompts().asked.first().icon, UserPrompts::Icon::Warning);
    // No score at all rather than a perfect one.
    QCOMPARE(text(f, "lblScoreObtained"), QString());
    QCOMPARE(text(f, "Label1"), QString());
}

QTEST_MAIN(TestScoreSheet)
#include "tst_scoresheet.moc"
