/*
 * Runs whole sessions through the RunSteps helpers on a ShellFixture and checks what the candidate
 * sees and what the bank holds afterwards. Candidate names are scripted through the prompts' text
 * answers and taken in launch order. Exams are started from the menu, and tests then read labels,
 * the marks in the bank's tables and the told messages. Broken banks and broken history files must
 * be reported without blocking the way out.
 */
#include "ResultsFixture.h"
#include "RunSteps.h"
#include "ViewsFixture.h"

#include "app/shell/DesktopQuit.h"
#include "app/screenkit/ExamAttempts.h"
#include "app/screenkit/ScreenClock.h"
#include "exam/ExamScreen.h"
#include "exam/ExhibitPicture.h"
#include "history/HistoryStore.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace RunSteps;

namespace {

// Exam n of the fixture is answered with `missed` questions wrong, then ended from its screen.
void endWithMissed(ShellFixture &f, ExamScreen *exam, int missed)
{
    // answerAllBut writes the attempt's answers into the bank so that exactly `missed` of them are
    // wrong before the exam is ended.
    QVERIFY(ResultsFixture::answerAllBut(f.bank(), exam->attempt()->exam, missed));
    click(f, exam->name(), "cmdEndExam");
}

QString clockOf(ShellFixture &f, ScreenName screen)
{
    return shown(f, screen, QStringLiteral("lblClock"));
}

} // namespace

// Several attempts in one run, each scored as itself, and every screen going back to the one that
// opened it.
class TestAttempts final : public QObject
{
    Q_OBJECT

private slots:
    void eachSheetItsOwnAttempt_data();
    void eachSheetItsOwnAttempt();
    void endedExamStartedAgain();
    void closedAndReopenedKeepsItsTime();
    void viewerReturnsToItsOpener_data();
    void viewerReturnsToItsOpener();
    void answerViewKeepsItsExamsPlace();
    void logoutStoresHiddenExamsTicks();
    void bankGoneNeverTraps_data();
    void bankGoneNeverTraps();
    void scoreCountsTheBanksQuestions_data();
    void scoreCountsTheBanksQuestions();
    void everyScoredAttemptIsRecorded();
    void historyThatFailsCostsNothing_data();
    void historyThatFailsCostsNothing();
};

void TestAttempts::eachSheetItsOwnAttempt_data()
{
    // Both orders must give each sheet its own attempt.
    QTest::addColumn<bool>("secondLeftOpenFirst"); // exam 2 started before exam 1 ends
    QTest::newRow("exam 1 ended, then exam 2") << false;
    QTest::newRow("exam 2 started, exam 1 ended, then exam 2") << true;
}

void TestAttempts::eachSheetItsOwnAttempt()
{
    QFETCH(bool, secondLeftOpenFirst);
    ShellFixture f;
    // Exam 3 is never taken, so its two ticks must survive Exit.
    QVERIFY(f.bank().setMarks(QStringLiteral("IIS_Exam3"), 101, {true, true, false, false})); // not taken
    f.shell().start();
    // Ann answers the name prompt for exam 1 and Bob for exam 2, in launch order.
    f.prompts().textAnswers = {QStringLiteral("Ann"), QStringLiteral("Bob")};
    ExamScreen *first = launch(f, 1);
    ExamScreen *second = nullptr;
    if (secondLeftOpenFirst) {
        second = launch(f, 2);
        f.screens().show(first->name()); // back to exam 1's window
    }
    endWithMissed(f, first, 0);
    // No question is missed, so the score is the full 1000.
    QCOMPARE(shown(f, Sheet, "lblScoreObtained"), QStringLiteral("1000/1000"));
    QCOMPARE(shown(f, Sheet, "lblCandName"), QStringLiteral("Ann"));

    if (!second)
        second = launch(f, 2);
    else
        f.screens().show(second->name());
    endWithMissed(f, second, 29);
    QCOMPARE(front(f), Sheet.text());
    QCOMPARE(shown(f, Sheet, "lblScoreObtained"), QStringLiteral("500/1000"));
    QCOMPARE(shown(f, Sheet, "Label1"), QStringLiteral("Please try again!"));
    QCOMPARE(shown(f, Sheet, "lblCandName"), QStringLiteral("Bob"));
    click(f, Sheet, "CmdAnswers");
    QCOMPARE(front(f), ScreenNames::MissedReview2.text());
    QCOMPARE(shown(f, ScreenNames::MissedReview2, "Text1"), QStringLiteral("Exam 2 question 1"));
    click(f, ScreenNames::MissedReview2, "cmdScoreRep");
    // Coming back from the review shows the same score, with no second count.
    QCOMPARE(shown(f, Sheet, "lblScoreObtained"), QStringLiteral("500/1000")); // counted once

    // Exit clears both ended exams and nothing else.
    click(f, Sheet, "CmdExit");
    // Exit ends the program and clears the marks of ended exams only.
    QVERIFY(f.screens().hasEnded());
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam1")), 0);
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam2")), 0);
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam3")), 2);
    QVERIFY2(toldMessages(f).isEmpty(), qPrintable(toldMessages(f).join(u'\n')));
}

void TestAttempts::endedExamStartedAgain()
{
    ShellFixture f(6);
    f.shell().start();
    f.prompts().textAnswers = {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cleo")};
    ExamScreen *exam = launch(f, 1);
    // 600 ticks use ten minutes, so a clock still at zero later shows the restart did not carry
    // them over.
    for (int s = 0; s < 600; ++s)
        exam->clock()->tick();
    endWithMissed(f, exam, 0);
    QCOMPARE(shown(f, Sheet, "lblScoreObtained"), QStringLiteral("1000/1000"));

    // Exam 2 running meanwhile keeps its ticks through everything that follows.
    ExamScreen *other = launch(f, 2);
    // The tick on exam 2 is saved by moving on, and it is checked after Exit at the end.
    tick(f, other->name(), "Check4");
    click(f, other->name(), "cmdNextQ");

    // Chosen again from the menu: a new attempt, no tick left, a full countdown, the new name.
    exam = launch(f, 1);
    QCOMPARE(front(f), exam->name().text());
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam1")), 0);
    QVERIFY(!f.control<QCheckBox>(exam->name(), QStringLiteral("Check1"))->isChecked());
    QCOMPARE(exam->clock()->elapsedSeconds(), qint64(0));
    exam->clock()->tick();
    // One tick after a restart gives 01:29:59, so the countdown starts again from 90 minutes.
    QCOMPARE(clockOf(f, exam->name()), QStringLiteral("01:29:59"));
    QCOMPARE(exam->attempt()->candidate, QStringLiteral("Cleo"));

    // No answers are given on this attempt, so the score is 0.
    click(f, exam->name(), "cmdEndExam"); // every question missed this time
    QCOMPARE(shown(f, Sheet, "lblScoreObtained"), QStringLiteral("0/1000"));
    QCOMPARE(shown(f, Sheet, "lblCandName"), QStringLiteral("Cleo"));
    click(f, Sheet, "CmdAnswers"); // the review of this attempt, not the first one's empty one
    QCOMPARE(shown(f, ScreenNames::MissedReview1, "Text1"), QStringLiteral("Exam 1 question 1"));
    click(f, ScreenNames::MissedReview1, "cmdScoreRep");
    click(f, Sheet, "CmdExit");
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam2"), 101, 4), 1); // still running: kept
    QVERIFY2(toldMessages(f).isEmpty(), qPrintable(toldMessages(f).join(u'\n')));
}

void TestAttempts::closedAndReopenedKeepsItsTime()
{
    ShellFixture f(4);
    f.shell().start();
    ExamScreen *exam = launch(f, 3);
    for (int s = 0; s < 125; ++s)
        exam->clock()->tick();
    // 125 ticks leave 90:00 minus 2:05, shown as 01:27:55.
    QCOMPARE(clockOf(f, exam->name()), QStringLiteral("01:27:55"));
    QVERIFY(f.window(exam->name())->close());

    // OK in the dialog left open, and the Exam menu again: both go on with the time left.
    click(f, ScreenNames::Instructions, "OKButton");
    QCOMPARE(front(f), exam->name().text());
    QCOMPARE(clockOf(f, exam->name()), QStringLiteral("01:27:55"));
    // The 126th tick then shows as 01:27:54 after relaunching from the menu.
    exam->clock()->tick();
    QVERIFY(f.window(exam->name())->close());
    exam = launch(f, 3);
    QCOMPARE(clockOf(f, exam->name()), QStringLiteral("01:27:54"));
    QCOMPARE(exam->clock()->elapsedSeconds(), qint64(126));
    // The rest of the 5400 seconds are ticked, so the time runs out exactly on what was left.
    for (int s = 126; s < 90 * 60; ++s)
        exam->clock()->tick();
    QCOMPARE(front(f), Sheet.text()); // the time ran out on the time that was left
}

void TestAttempts::viewerReturnsToItsOpener_data()
{
    // The opener shows an exhibit; meanwhile the candidate has done something elsewhere that used
    // to move the program-wide selectors. Return and the close box both go back to the opener.
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("meanwhile");
    // Each opener is named by its screen text and resolved by named. This gives four openers times
    // four prior activities, sixteen rows.
    for (const char *opener : {"Form211", "Form5", "Form12", "Form41"}) {
        for (const char *meanwhile : {"nothing", "study review 1 opened", "exam 2 running", "exam 2 ended and reviewed"})
            QTest::addRow("%s, %s", opener, meanwhile) << QString::fromLatin1(opener) << QString::fromLatin1(meanwhile);
    }
}

void TestAttempts::viewerReturnsToItsOpener()
{
    QFETCH(QString, opener);
    QFETCH(QString, meanwhile);
    const ScreenName from = named(opener);
    ShellFixture f(4, {1, 2, 3, 4});
    f.shell().start();
    // Uses the same route back to the main window as launch when an exam has hidden it.
    const auto menu = [&](const char *item) {
        if (!f.isVisible(MainWindow))
            click(f, ScreenNames::Instructions, "CancelButton");
        f.window(MainWindow)->findChild<QAction *>(QString::fromLatin1(item))->trigger();
    };
    // The other screens first, each left in its state; then the opener comes to the front.
    if (meanwhile == u"study review 1 opened") {
        menu("menuFileSubExam1");
        click(f, ScreenNames::StudyReview1, "cmdEnd"); // back to the main window
    } else if (meanwhile.startsWith(u"exam 2")) {
        ExamScreen *two = launch(f, 2);
        if (meanwhile.endsWith(u"reviewed")) {
            click(f, two->name(), "cmdEndExam");
            click(f, Sheet, "CmdAnswers");
        }
    }
    // Brings the opener to the front, in its own way for each screen.
    if (from == ScreenNames::StudyReview2) {
        menu("menuFileSubExam2");
    } else {
        ExamScreen *one = launch(f, 1);
        click(f, one->name(), "cmdNextQ");
        if (from == ScreenNames::AnswerView1)
            click(f, one->name(), "Command1");
        if (from == ScreenNames::MissedReview1) {
            click(f, one->name(), "cmdEndExam");
            click(f, Sheet, "CmdAnswers");
            click(f, from, "cmdNextQ");
        }
    }
    QCOMPARE(front(f), from.text());
    // The question shown is kept so that, after each return, the opener can be checked to be still
    // on it.
    const QString question = shown(f, from, from == ScreenNames::MissedReview1 ? QStringLiteral("Text1") : QStringLiteral("text2(0)"));
    const ScreenName viewer = from == ScreenNames::AnswerView1 ? ScreenNames::AnswerViewExhibit : Viewer;

    // Returns by Return and then by the close box, reopening the viewer between the two.
    for (const bool closeBox : {false, true}) {
        click(f, from, "Picture1");
        QCOMPARE(front(f), viewer.text());
        // The opener is hidden while its viewer is up.
        QVERIFY(!f.isVisible(from));
        if (closeBox)
            f.window(viewer)->close();
        else
            click(f, viewer, "Command1");
        QCOMPARE(front(f), from.text());
        QVERIFY(!isLoaded(f, viewer));
        QCOMPARE(shown(f, from, from == ScreenNames::MissedReview1 ? QStringLiteral("Text1") : QStringLiteral("text2(0)")), question);
    }
    // Viewing an exhibit does not stop the exam's clock.
    if (from == ScreenNames::ExamScreen1)
        QVERIFY(f.screens().find<ExamScreen>(from)->clock()->isRunning());
    QVERIFY2(toldMessages(f).isEmpty(), qPrintable(toldMessages(f).join(u'\n')));
}

void TestAttempts::answerViewKeepsItsExamsPlace()
{
    ShellFixture f(6, {2});
    f.shell().start();
    ExamScreen *one = launch(f, 1);
    click(f, one->name(), "cmdNextQ");
    click(f, one->name(), "cmdNextQ");
    click(f, one->name(), "Command1"); // answer view 1 on question 3, left open behind
    click(f, ScreenNames::AnswerView1, "cmdEnd");

    ExamScreen *two = launch(f, 2);
    click(f, two->name(), "cmdNextQ");
    // Exam 2 has now moved the program-wide answer view position, yet answer view 1 must still
    // show exam 1's question 3.
    QCOMPARE(f.values().AnswerViewPosition, 2);
    bringForward(f, ScreenNames::AnswerView1);
    QCOMPARE(front(f), ScreenNames::AnswerView1.text());
    QCOMPARE(shown(f, ScreenNames::AnswerView1, "text2(0)"), QStringLiteral("Exam 1 question 3"));

    // A viewer brought forward keeps its own opener's picture, whatever another screen read since.
    click(f, two->name(), "Picture1"); // question 2 of exam 2 has a picture
    QCOMPARE(front(f), Viewer.text());
    // The note, empty or not, is compared after another screen has read a different picture path.
    const QString picture = f.control<ExhibitPicture>(Viewer, QStringLiteral("Picture1"))->note();
    bringForward(f, one->name());
    click(f, one->name(), "cmdPrevQ"); // exam 1's question 2, its picture read into the shared path
    bringForward(f, Viewer);
    QCOMPARE(f.control<ExhibitPicture>(Viewer, QStringLiteral("Picture1"))->note(), picture);
    click(f, Viewer, "Command1");
    QCOMPARE(front(f), two->name().text());
}

void TestAttempts::logoutStoresHiddenExamsTicks()
{
    ShellFixture f(4, {2});
    f.shell().start();
    // DesktopQuit watches the application's aboutToQuit.
    DesktopQuit desktop(f.screens());
    ExamScreen *two = launch(f, 2);
    ExamScreen *one = launch(f, 1);
    // Each exam gets an unsaved tick and is left behind its answer view, so only the quit can save
    // them.
    tick(f, one->name(), "Check3"); // pending on exam 1's question 1
    click(f, one->name(), "Command1");
    f.screens().show(two->name());
    tick(f, two->name(), "Check2"); // pending on exam 2's question 1
    click(f, two->name(), "Command1");
    QCOMPARE(front(f), ScreenNames::AnswerView2.text());

    // Invoking the signal by name emits it as a desktop logout would.
    QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
    QVERIFY(f.screens().hasEnded());
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam1"), 101, 3), 1);
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam2"), 101, 2), 1);
    QVERIFY(toldMessages(f).isEmpty());
}

void TestAttempts::bankGoneNeverTraps_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("End Exam") << "end";
    QTest::newRow("close box") << "close";
    QTest::newRow("time out") << "time out";
}

void TestAttempts::bankGoneNeverTraps()
{
    QFETCH(QString, way);
    ShellFixture f(4);
    f.shell().start();
    ExamScreen *exam = launch(f, 1);
    tick(f, exam->name(), "Check2");
    // Moving the bank file away makes every later save fail.
    QVERIFY(QFile::rename(f.bank().path(), f.bank().path() + QStringLiteral(".moved")));

    if (way == u"end")
        click(f, exam->name(), "cmdEndExam");
    else if (way == u"close")
        QVERIFY(f.window(exam->name())->close()); // the window goes, it does not refuse
    else
        runOut(exam);

    const QStringList told = toldMessages(f);
    QVERIFY2(!told.isEmpty(), "the candidate is told");
    QVERIFY2(told.first().startsWith(QStringLiteral("Your answer to question 1 could not be saved.")), qPrintable(told.first()));
    // Only one save failure is reported, however many steps try to save.
    QCOMPARE(told.filter(QStringLiteral("could not be saved")).size(), 1);
    if (way == u"close") {
        QVERIFY(!isLoaded(f, exam->name()));
        return;
    }
    // The exam has ended; the sheet says why it has no score.
    QCOMPARE(front(f), Sheet.text());
    QVERIFY(exam->hasEnded());
    // The second message is the scoring failure. The score label stays empty.
    QCOMPARE(told.size(), 2);
    QVERIFY2(told.last().startsWith(QStringLiteral("The exam could not be scored: ")), qPrintable(told.last()));
    QCOMPARE(shown(f, Sheet, "lblScoreObtained"), QString());
    click(f, Sheet, "CmdExit"); // and the way out still works
    QVERIFY(f.screens().hasEnded());
}

void TestAttempts::scoreCountsTheBanksQuestions_data()
{
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("missed");
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("verdict");
    QTest::newRow("4 questions, all missed") << 4 << 4 << "0/1000" << "Please try again!";
    // For example, 59 questions with 17 missed gives 42 x 1000 / 59 = 711.86, shown as 711, so the
    // fraction is dropped. With 18 missed, 694 is a fail and 711 a pass.
    QTest::newRow("4 questions, 1 missed") << 4 << 1 << "750/1000" << "Congratulations!";
    QTest::newRow("59 questions, all missed") << 59 << 59 << "0/1000" << "Please try again!";
    QTest::newRow("59 questions, 18 missed") << 59 << 18 << "694/1000" << "Please try again!";
    QTest::newRow("59 questions, 17 missed") << 59 << 17 << "711/1000" << "Congratulations!";
}

void TestAttempts::scoreCountsTheBanksQuestions()
{
    QFETCH(int, questions);
    QFETCH(int, missed);
    QFETCH(QString, score);
    QFETCH(QString, verdict);
    ShellFixture f(questions);
    f.shell().start();
    ExamScreen *exam = launch(f, 2);
    endWithMissed(f, exam, missed);
    QCOMPARE(shown(f, Sheet, "lblScoreObtained"), score);
    QCOMPARE(shown(f, Sheet, "Label1"), verdict);
}

void TestAttempts::everyScoredAttemptIsRecorded()
{
    ShellFixture f(6);
    f.shell().start();
    // The same name twice, so both attempts are read back under Ann.
    f.prompts().textAnswers = {QStringLiteral("Ann"), QStringLiteral("Ann")};
    ExamScreen *first = launch(f, 1);
    endWithMissed(f, first, 2);
    ExamScreen *second = launch(f, 3);
    runOut(second); // every question missed
    // The history is written only after events run, and finish is called before the file is read.
    QCoreApplication::processEvents(); // the history is written once the sheet is up
    f.shell().historyWriter()->finish();

    HistoryStore history(f.bank().folder() + QStringLiteral("/history.sqlite"));
    QString error;
    const QList<FinishedAttempt> attempts = history.attempts(QStringLiteral("Ann"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(attempts.size(), 2);
    QCOMPARE(attempts.at(0).exam, 1);
    // 4 of 6 right gives 666, again with the fraction dropped.
    QCOMPARE(attempts.at(0).score, 666);
    QCOMPARE(attempts.at(0).ending, AttemptEnding::EndExam);
    QCOMPARE(attempts.at(1).exam, 3);
    QCOMPARE(attempts.at(1).score, 0);
    QCOMPARE(attempts.at(1).ending, AttemptEnding::TimeOut);
    // A timed-out attempt counts the full 90 minutes.
    QCOMPARE(attempts.at(1).minutesUsed, 90);
    const QList<AttemptQuestion> questions = history.attemptQuestions(attempts.at(0).id, &error);
    QCOMPARE(questions.size(), 6);
    QCOMPARE(std::count_if(questions.cbegin(), questions.cend(), [](const AttemptQuestion &q) { return !q.right; }), 2);
    QVERIFY(toldMessages(f).isEmpty());
}

void TestAttempts::historyThatFailsCostsNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("damaged") << QByteArray("this is no database at all, only some bytes that fill a page");
    QTest::newRow("a folder in its place") << QByteArray();
}

void TestAttempts::historyThatFailsCostsNothing()
{
    QFETCH(QByteArray, content);
    ShellFixture f(4);
    const QString file = f.bank().folder() + QStringLiteral("/history.sqlite");
    // An empty content row puts a folder where the history file would go, and the other row writes
    // bytes that are not a database.
    if (content.isEmpty()) {
        QVERIFY(QDir().mkdir(file));
    } else {
        QFile damaged(file);
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(content) == content.size());
    }
    f.shell().start();
    ExamScreen *exam = launch(f, 2);
    endWithMissed(f, exam, 1);
    QCoreApplication::processEvents();
    f.shell().historyWriter()->finish();
    QCOMPARE(shown(f, Sheet, "lblScoreObtained"), QStringLiteral("750/1000"));
    const QStringList told = toldMessages(f);
    // Exactly one message reports the history failure, and the score is still shown.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(QStringLiteral("This result could not be added to your history: ")), qPrintable(told.first()));
    // The exam's own results are untouched: its review and Exit work as ever.
    click(f, Sheet, "CmdAnswers");
    QCOMPARE(shown(f, ScreenNames::MissedReview2, "Text1"), QStringLiteral("Exam 2 question 1"));
    click(f, ScreenNames::MissedReview2, "cmdScoreRep");
    click(f, Sheet, "CmdExit");
    // Exit still clears exam 2's marks in the bank.
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam2")), 0);
    if (!content.isEmpty()) { // and the damaged file is left as it was
        QFile kept(file);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }
}

QTEST_MAIN(TestAttempts)
#include "tst_attempts.moc"
