/*
 * Tests the exam clock: the text ClockText makes of a count of seconds, and ExamScreen's
 * countdown, driven by calling tick directly. Each screen test builds a ShellFixture, starts an
 * exam by setting the selector and showing its screen, then checks labels, which screens are
 * visible and whether the clock runs. The last test uses a lone ScreenClock counting up.
 */
#include "ShellFixture.h"

#include "bank/BankConnection.h"
#include "app/screenkit/ClockText.h"
#include "exam/ExamScreen.h"
#include "app/screenkit/ScreenClock.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestClocks final : public QObject
{
    Q_OBJECT

private slots:
    void clockText_data();
    void clockText();
    void countdownTexts_data();
    void countdownTexts();
    void pauseAndRestart();
    void pauseThenEndExamKeepsRestart();
    void timeRunsOutWhileHidden();
    void timeOutWithAnUnsavedTickStillEnds();
    void secondExamCountsOnItsOwn();
    void countUpPastTheOldLimit();

private:
    static ExamScreen *start(ShellFixture &f, int exam);
    static QString clockOf(ShellFixture &f, ScreenName screen);
    static void ticks(ExamScreen *exam, int count);
};

// Sets ExamSelector before showing the screen, and returns that screen so its clock can be driven.
ExamScreen *TestClocks::start(ShellFixture &f, int exam)
{
    f.values().ExamSelector = exam;
    const ScreenName name = ExamScreenNames::of(exam).examScreen;
    f.screens().show(name);
    return f.screens().find<ExamScreen>(name);
}

QString TestClocks::clockOf(ShellFixture &f, ScreenName screen)
{
    return f.control<QLabel>(screen, QStringLiteral("lblClock"))->text();
}

// Ticks by hand, so a 90-minute exam runs at once without waiting on the one-second timer.
void TestClocks::ticks(ExamScreen *exam, int count)
{
    for (int i = 0; i < count; ++i)
        exam->clock()->tick();
}

void TestClocks::clockText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "00:00:00";
    QTest::newRow("1") << qint64(1) << "00:00:01";
    QTest::newRow("59") << qint64(59) << "00:00:59";
    QTest::newRow("60") << qint64(60) << "00:01:00";
    QTest::newRow("3599") << qint64(3599) << "00:59:59";
    QTest::newRow("3600") << qint64(3600) << "01:00:00";
    QTest::newRow("5399") << qint64(5399) << "01:29:59";
    // 32767 seconds is 9 hours, 6 minutes and 7 seconds: 32400 + 360 + 7.
    QTest::newRow("32767") << qint64(32767) << "09:06:07";
    QTest::newRow("32768") << qint64(32768) << "09:06:08";
    // Hours are not capped at two digits.
    QTest::newRow("100 hours") << qint64(360000) << "100:00:00";
    // Divisions round down, not towards zero.
    QTest::newRow("-1") << qint64(-1) << "-01:59:59";
    QTest::newRow("-3600") << qint64(-3600) << "-01:00:00";
    // -3601 rounded down is -2 hours with 3599 seconds left over, so the minutes and seconds read
    // 59:59.
    QTest::newRow("-3601") << qint64(-3601) << "-02:59:59";
}

void TestClocks::clockText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(ClockText(seconds), text);
}

void TestClocks::countdownTexts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ended");
    // Counting down from 90 minutes, 5400 seconds: 1800 ticks leave 3600 seconds, shown as
    // 01:00:00, and the 5400th tick reaches zero and ends the exam.
    QTest::newRow("1 tick") << 1 << "01:29:59" << false;
    QTest::newRow("60 ticks") << 60 << "01:29:00" << false;
    QTest::newRow("1800 ticks") << 1800 << "01:00:00" << false;
    QTest::newRow("3600 ticks") << 3600 << "00:30:00" << false;
    QTest::newRow("5399 ticks") << 5399 << "00:00:01" << false;
    QTest::newRow("5400 ticks") << 5400 << "00:00:00" << true;
}

void TestClocks::countdownTexts()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QFETCH(bool, ended);
    ShellFixture f(3);
    ExamScreen *exam = start(f, 1);
    // Before the first tick, the label still holds its placeholder text.
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen1), QStringLiteral("ClockDisplay"));
    QCOMPARE(exam->clock()->timer()->interval(), 1000);
    QVERIFY(exam->clock()->isRunning());
    ticks(exam, count);
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen1), text);
    // At zero, the score sheet takes the exam screen's place and the clock stops.
    QCOMPARE(f.isVisible(ScreenNames::ScoreSheet), ended);
    QCOMPARE(f.isVisible(ScreenNames::ExamScreen1), !ended);
    QCOMPARE(exam->clock()->isRunning(), !ended);
    QCOMPARE(f.values().ExamMinutes, 90);
}

void TestClocks::pauseAndRestart()
{
    ShellFixture f(3);
    ExamScreen *exam = start(f, 2);
    auto *pause = f.control<QLabel>(ScreenNames::ExamScreen2, QStringLiteral("LblPause"));
    // 900 ticks is 15 minutes: 5400 - 900 = 4500 seconds, shown as 01:15:00.
    ticks(exam, 900);
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen2), QStringLiteral("01:15:00"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->text(), QStringLiteral("Restart Timer"));
    QVERIFY(!exam->clock()->isRunning());
    // While paused, the display keeps the time it stopped at.
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen2), QStringLiteral("01:15:00"));
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->text(), QStringLiteral("Pause Timer"));
    QVERIFY(exam->clock()->isRunning());
    ticks(exam, 1);
    // After the restart, one tick counts on from where the pause left off.
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen2), QStringLiteral("01:14:59"));
}

void TestClocks::pauseThenEndExamKeepsRestart()
{
    ShellFixture f(3);
    ExamScreen *exam = start(f, 3);
    auto *pause = f.control<QLabel>(ScreenNames::ExamScreen3, QStringLiteral("LblPause"));
    ticks(exam, 5);
    QTest::mouseClick(pause, Qt::LeftButton);
    f.control<QPushButton>(ScreenNames::ExamScreen3, QStringLiteral("cmdEndExam"))->click();
    // The pause outlasts the exam's end: the label still offers a restart, and the clock still
    // shows 5 seconds gone.
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    QCOMPARE(pause->text(), QStringLiteral("Restart Timer"));
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen3), QStringLiteral("01:29:55"));

    // Restarted after the end, the count goes on and the limit ends the exam again.
    QTest::mouseClick(pause, Qt::LeftButton);
    QCOMPARE(pause->text(), QStringLiteral("Pause Timer"));
    // 5 + 5395 = 5400 ticks, the full 90 minutes.
    ticks(exam, 5395);
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen3), QStringLiteral("00:00:00"));
    QVERIFY(!exam->clock()->isRunning());
}

void TestClocks::timeRunsOutWhileHidden()
{
    ShellFixture f(3);
    ExamScreen *exam = start(f, 1);
    // 5280 ticks leave 120 seconds; the exam screen is then hidden behind its answer view, and the
    // last 120 ticks run out there.
    ticks(exam, 5280);
    f.control<QPushButton>(ScreenNames::ExamScreen1, QStringLiteral("Command1"))->click();
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
    QVERIFY(f.isVisible(ScreenNames::AnswerView1));
    // The clock keeps counting while its screen is hidden, so the limit still ends the exam.
    ticks(exam, 120);
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    QVERIFY(f.isVisible(ScreenNames::AnswerView1)); // the answer view stays open behind the sheet
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
    QVERIFY(!exam->clock()->isRunning());

    // Time running out after the candidate restarted an ended clock shows zero, not less.
    exam->clock()->start();
    ticks(exam, 1);
    // One tick past the limit would be -1 second; the label is expected to stay at zero.
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen1), QStringLiteral("00:00:00"));
}

void TestClocks::timeOutWithAnUnsavedTickStillEnds()
{
    ShellFixture f(3);
    ExamScreen *exam = start(f, 2);
    const ScreenName s = ScreenNames::ExamScreen2;
    // Another program removes the question on show, so its tick cannot be stored at time-out.
    QString error;
    // The deletion goes through a second read-write connection to the fixture's bank, apart from
    // the screen's own.
    auto other = BankConnection::open(BankConnection::Access::ReadWrite, &error, f.bank().path());
    QVERIFY(other && other->execute(QStringLiteral("DELETE FROM IIS_Exam2 WHERE ID = 101"), &error));
    f.control<QCheckBox>(s, QStringLiteral("Check1"))->click();
    ticks(exam, 5400);
    // Told once; the exam ends as time-out ends it, and no later tick asks again.
    QCOMPARE(f.prompts().asked.size(), 1);
    QVERIFY2(f.prompts().asked.first().text.contains(QStringLiteral("could not be saved")),
             qPrintable(f.prompts().asked.first().text));
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    QVERIFY(!f.isVisible(s));
    QVERIFY(!exam->clock()->isRunning());
    ticks(exam, 3);
    QCOMPARE(f.prompts().asked.size(), 1);
}

void TestClocks::secondExamCountsOnItsOwn()
{
    ShellFixture f(3);
    ExamScreen *first = start(f, 1);
    ticks(first, 10);
    ExamScreen *second = start(f, 2);
    // Each exam screen has its own clock: the second starts at zero, while the first, 10 ticks in,
    // keeps showing 01:29:50.
    QCOMPARE(second->clock()->elapsedSeconds(), 0);
    ticks(second, 1);
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen2), QStringLiteral("01:29:59"));
    QCOMPARE(clockOf(f, ScreenNames::ExamScreen1), QStringLiteral("01:29:50"));
    QCOMPARE(f.values().QuestionCounter, 1); // and numbers its own questions from 1
}

void TestClocks::countUpPastTheOldLimit()
{
    ProgramValues values;
    QWidget window;
    QLabel label(&window);
    // A clock counting up with no exam screen around it, only a label in a bare window.
    ScreenClock clock(ScreenClock::Direction::CountUp, &label, values, &window);
    QCOMPARE(label.text(), QStringLiteral("ClockDisplay"));
    clock.tick();
    QCOMPARE(label.text(), QStringLiteral("00:00:01"));
    // Together with the first tick, these make 32767 seconds; the next tick shows the text and the
    // count going past it.
    for (int i = 1; i < 32767; ++i)
        clock.tick();
    QCOMPARE(label.text(), QStringLiteral("09:06:07"));
    clock.tick();
    QCOMPARE(label.text(), QStringLiteral("09:06:08"));
    QCOMPARE(clock.elapsedSeconds(), 32768);
}

QTEST_MAIN(TestClocks)
#include "tst_clocks.moc"
