/*
 * Drives the answer views of the three exams through a running program over fixture banks,
 * checking which screen comes to the front, what each control shows, and that the bank file does
 * not change. Each test starts an exam screen with startExam, moves it with nextQuestion or
 * previousQuestion, then opens its answer view through showAnswer or by setting AnswerViewPosition
 * and showing the view; text reads what a control shows. Exam n runs on screen Form21n and its
 * answer view is Form(n+4), and exam 1's key table is IIS_Exam11.
 */
#include "ShellFixture.h"
#include "ViewsFixture.h"

#include "app/ScreenClock.h"
#include "bank/RecordView.h"
#include "exam/AnswerView.h"
#include "exam/ExamScreen.h"
#include "exam/ExhibitViewer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestAnswerView final : public QObject
{
    Q_OBJECT

private slots:
    void instances_data();
    void instances();
    void positioning_data();
    void positioning();
    void positioningRunsAnyNumberOfTimes();
    void recordGoneOnTheWayFallsBack();
    void returnNextShowAnswerShowsTheNewQuestion();
    void exhibitButtonAndViewer();
    void closeBoxReturnsToTheExam();
    void clockCountsFromTheFirstOpening();
    void timeRunsOutWhileInFront_data();
    void timeRunsOutWhileInFront();
    void editsNeverReachTheBank();

private:
    static ExamScreen *startExam(ShellFixture &f, int exam = 1);
    static QString text(ShellFixture &f, const char *control, const QString &screen = QStringLiteral("Form5"));
};

// The selector is set first, and the screen name follows the exam, so exam 2 shows Form212 and
// returns it as an ExamScreen.
ExamScreen *TestAnswerView::startExam(ShellFixture &f, int exam)
{
    f.values().ExamSelector = exam;
    const QString name = QStringLiteral("Form21%1").arg(exam);
    f.screens().show(name);
    return f.screens().find<ExamScreen>(name);
}

// Reads the text a control shows on a screen, the first exam's answer view Form5 unless another is
// named.
QString TestAnswerView::text(ShellFixture &f, const char *control, const QString &screen)
{
    return ViewsFixture::shownText(f.window(screen), QString::fromLatin1(control));
}

// Only exam 1's view carries its own caption and a bold Return; the views of exams 2 and 3 keep
// their form names as titles.
void TestAnswerView::instances_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("boldReturn");
    QTest::newRow("Form5") << 1 << "Review Answer" << true;
    QTest::newRow("Form6") << 2 << "Form6" << false;
    QTest::newRow("Form7") << 3 << "Form7" << false;
}

void TestAnswerView::instances()
{
    QFETCH(int, exam);
    QFETCH(QString, caption);
    QFETCH(bool, boldReturn);
    ShellFixture f(3);
    startExam(f, exam)->showAnswer();
    // Exam n's answer view is Form(n+4): exams 1, 2 and 3 give Form5, Form6 and Form7.
    const QString view = QStringLiteral("Form%1").arg(exam + 4);
    QCOMPARE(f.window(view)->windowTitle(), caption);
    auto *back = f.control<QPushButton>(view, QStringLiteral("cmdEnd"));
    QCOMPARE(back->text(), QStringLiteral("&Return"));
    QCOMPARE(back->font().bold(), boldReturn);
    QCOMPARE(text(f, "Label2", view), QStringLiteral("Question No."));
    // The counter label's name carries exam × 11, so LblRec_Count11, 22 or 33; text takes a
    // Latin-1 name, hence the conversion.
    QCOMPARE(text(f, QStringLiteral("LblRec_Count%1").arg(exam * 11).toLatin1().constData(), view), QStringLiteral("1"));
    QCOMPARE(text(f, "text2(0)", view), QStringLiteral("Exam %1 question 1").arg(exam));
    QCOMPARE(text(f, "Text3", view), QStringLiteral("Explanation %1.1").arg(exam));
    QCOMPARE(text(f, "Label1", view), QStringLiteral("Explanation"));
    QVERIFY(!f.control<QLineEdit>(view, QStringLiteral("Text1"))->isEnabled());
    QVERIFY(!f.control<QPlainTextEdit>(view, QStringLiteral("text2(3)")));
    // Question 1's key marks answer 1.
    QVERIFY(f.control<QCheckBox>(view, QStringLiteral("Check1"))->isChecked());
    QVERIFY(!f.control<QCheckBox>(view, QStringLiteral("Check2"))->isChecked());
    // hasFocus needs an active window, which a test run may not get; the window's focus widget
    // still shows where focus went.
    QVERIFY(back->hasFocus() || f.window(view)->focusWidget() == back);
}

// Valid positions run from 1 to N with N = 5: 0, −1, 6 and 40 fall outside, and a key table that
// is empty or dropped leaves nothing to show even at position 1.
void TestAnswerView::positioning_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("keyTable"); // "", "empty" or "dropped"
    QTest::addColumn<bool>("shown");
    // Five questions in each table.
    QTest::newRow("unset or 0") << 0 << "" << false;
    QTest::newRow("negative") << -1 << "" << false;
    QTest::newRow("1") << 1 << "" << true;
    QTest::newRow("3") << 3 << "" << true;
    QTest::newRow("N") << 5 << "" << true;
    QTest::newRow("N+1") << 6 << "" << false;
    QTest::newRow("beyond") << 40 << "" << false;
    QTest::newRow("empty key table") << 1 << "empty" << false;
    QTest::newRow("unreadable key table") << 1 << "dropped" << false;
}

void TestAnswerView::positioning()
{
    QFETCH(int, position);
    QFETCH(QString, keyTable);
    QFETCH(bool, shown);
    ShellFixture f(5);
    // Emptying the key table before the start still lets the exam run; only the view then finds no
    // record.
    if (keyTable == u"empty")
        QVERIFY(ViewsFixture::execute(f.bank(), QStringLiteral("DELETE FROM IIS_Exam11")));
    ExamScreen *exam = startExam(f);
    // The exam refuses to start without its key table, so the table goes once the exam runs.
    if (keyTable == u"dropped")
        QVERIFY(ViewsFixture::execute(f.bank(), QStringLiteral("DROP TABLE IIS_Exam11")));
    exam->nextQuestion(); // the exam screen stands on question 2 whatever the answer view does
    // As Show Answer Now! does, with a position of the test's choosing in the shared value.
    f.screens().hide(exam->name());
    f.values().AnswerViewPosition = position;
    f.screens().show(QStringLiteral("Form5"));

    // When the view cannot position, the exam screen Form211 comes back to the front and keeps
    // question 2.
    const QString front = f.screens().activeScreen()->name();
    QCOMPARE(front, shown ? QStringLiteral("Form5") : QStringLiteral("Form211"));
    QVERIFY(f.isVisible(QStringLiteral("Form5"))); // shown, or open behind the exam screen
    QCOMPARE(f.isVisible(QStringLiteral("Form211")), !shown);
    QCOMPARE(text(f, "LblRec_Count", QStringLiteral("Form211")), QStringLiteral("2"));
    QCOMPARE(f.values().QuestionCounter, 2);
    if (shown) {
        // Text1 is expected to read 100 plus the position, and text2(5) carries answer 4 of that
        // same question.
        QCOMPARE(text(f, "LblRec_Count11"), QString::number(position));
        QCOMPARE(text(f, "Text1"), QString::number(100 + position));
        QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question %1").arg(position));
        QCOMPARE(text(f, "text2(5)"), QStringLiteral("Exam 1 question %1 answer 4").arg(position));
    } else {
        // A view that never positioned leaves its counter blank.
        QCOMPARE(text(f, "LblRec_Count11"), QString());
    }
    // Only a key table that cannot be opened is told, as any view tells it; the rest is silent.
    QCOMPARE(f.prompts().asked.size(), keyTable == u"dropped" ? 1 : 0);
}

void TestAnswerView::positioningRunsAnyNumberOfTimes()
{
    // Six questions, only question 4 naming an exhibit; three steps from question 1 reach it.
    ShellFixture f(6, {4});
    ExamScreen *exam = startExam(f);
    for (int i = 0; i < 3; ++i)
        exam->nextQuestion();
    exam->showAnswer();
    auto *view = f.screens().find<AnswerView>(QStringLiteral("Form5"));
    for (int run = 0; run < 3; ++run) {
        // Positioning three times must land on the same record each time: the record view counts
        // from 0, so position 3 is question 4, with its exhibit path set.
        QVERIFY(view->positionOnQuestion());
        QCOMPARE(view->recordView()->position(), 3);
        QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("4"));
        QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 4"));
        QCOMPARE(f.values().ExhibitPath, QStringLiteral("exhibits/e1q4.png"));
        QCOMPARE(f.screens().activeScreen()->name(), QStringLiteral("Form5"));
    }
    // Activation events delivered again by a window manager change nothing either.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f.window(QStringLiteral("Form5")), &activate);
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 4"));
}

// Question 3 is removed after the view has shown question 1; asking for question 4 then leaves the
// exam screen in front on question 4 and the view's counter at 1, with no message.
void TestAnswerView::recordGoneOnTheWayFallsBack()
{
    ShellFixture f(5);
    ExamScreen *exam = startExam(f);
    exam->showAnswer();
    f.control<QPushButton>(QStringLiteral("Form5"), QStringLiteral("cmdEnd"))->click();
    // Another program takes question 3 out of the key table while the view is open.
    QVERIFY(ViewsFixture::execute(f.bank(), QStringLiteral("DELETE FROM IIS_Exam11 WHERE ID = 103")));
    for (int i = 0; i < 3; ++i)
        exam->nextQuestion();
    exam->showAnswer();
    QCOMPARE(f.screens().activeScreen()->name(), QStringLiteral("Form211"));
    QCOMPARE(text(f, "LblRec_Count", QStringLiteral("Form211")), QStringLiteral("4"));
    QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("1"));
    QVERIFY(f.prompts().asked.isEmpty());
}

void TestAnswerView::returnNextShowAnswerShowsTheNewQuestion()
{
    ShellFixture f(5);
    ExamScreen *exam = startExam(f);
    exam->nextQuestion();
    exam->showAnswer();
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 2"));

    f.control<QPushButton>(QStringLiteral("Form5"), QStringLiteral("cmdEnd"))->click();
    QCOMPARE(f.screens().activeScreen()->name(), QStringLiteral("Form211"));
    QVERIFY(f.isVisible(QStringLiteral("Form5"))); // left open behind the exam screen
    // From question 2 two steps reach question 4, and Show Answer must move the view that is
    // already open.
    exam->nextQuestion();
    exam->nextQuestion();
    exam->showAnswer();
    QCOMPARE(f.screens().activeScreen()->name(), QStringLiteral("Form5"));
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 4"));
    QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("4"));
    // And back down: the walk always starts from the first record.
    f.control<QPushButton>(QStringLiteral("Form5"), QStringLiteral("cmdEnd"))->click();
    // Three steps back from question 4 return to question 1, below where the view last stood.
    exam->previousQuestion();
    exam->previousQuestion();
    exam->previousQuestion();
    exam->showAnswer();
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 1"));
}

void TestAnswerView::exhibitButtonAndViewer()
{
    // Only question 2 of four names an exhibit, so the button's visibility and ExhibitPath follow
    // the question shown.
    ShellFixture f(4, {2});
    ExamScreen *exam = startExam(f);
    exam->showAnswer();
    auto *exhibit = f.control<QPushButton>(QStringLiteral("Form5"), QStringLiteral("Picture1"));
    QVERIFY(!exhibit->isVisibleTo(exhibit->window())); // the rule holds from the first activation
    QCOMPARE(f.values().ExhibitPath, QString());
    exhibit->click(); // even pressed, no exhibit opens nothing
    // The viewer is never even created when there is no exhibit to open.
    QVERIFY(!f.screens().find(QStringLiteral("Form2")));

    f.control<QPushButton>(QStringLiteral("Form5"), QStringLiteral("cmdEnd"))->click();
    exam->nextQuestion();
    exam->showAnswer();
    QVERIFY(exhibit->isVisibleTo(exhibit->window()));
    QCOMPARE(f.values().ExhibitPath, QStringLiteral("exhibits/e1q2.png"));

    exhibit->click();
    QVERIFY(f.isVisible(QStringLiteral("Form2")));
    QVERIFY(!f.isVisible(QStringLiteral("Form5")));
    QCOMPARE(f.screens().activeScreen()->name(), QStringLiteral("Form2"));
    f.values().AnswerViewPosition = 2; // as the exam screen keeps it
    // After Command1 the viewer is unloaded and the view comes back on question 2, while the exam
    // screen stays hidden.
    f.control<QPushButton>(QStringLiteral("Form2"), QStringLiteral("Command1"))->click();
    QCOMPARE(f.screens().activeScreen()->name(), QStringLiteral("Form5"));
    QVERIFY(!f.screens().find(QStringLiteral("Form2"))->isLoaded());
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 2"));
    QVERIFY(!f.isVisible(QStringLiteral("Form211")));
}

void TestAnswerView::closeBoxReturnsToTheExam()
{
    ShellFixture f(3);
    ExamScreen *exam = startExam(f);
    exam->nextQuestion();
    exam->showAnswer();
    QVERIFY(!f.isVisible(QStringLiteral("Form211")));
    // Closing the answer view's window takes the candidate back to the exam on question 2 without
    // ending the run or stopping the exam's clock.
    f.window(QStringLiteral("Form5"))->close();
    QVERIFY(!f.screens().hasEnded());
    QCOMPARE(f.screens().activeScreen()->name(), QStringLiteral("Form211"));
    QCOMPARE(text(f, "LblRec_Count", QStringLiteral("Form211")), QStringLiteral("2"));
    QVERIFY(exam->clock()->isRunning());
    // Nothing was unloaded: the clock goes on from its first opening.
    QVERIFY(f.screens().find(QStringLiteral("Form5"))->isLoaded());
}

void TestAnswerView::clockCountsFromTheFirstOpening()
{
    ShellFixture f(3);
    ExamScreen *exam = startExam(f);
    exam->showAnswer();
    auto *view = f.screens().find<AnswerView>(QStringLiteral("Form5"));
    auto *clock = f.control<QLabel>(QStringLiteral("Form5"), QStringLiteral("lblClock"));
    QCOMPARE(clock->text(), QStringLiteral("ClockDisplay"));
    QVERIFY(view->clock()->isRunning());
    // Emitting timeout by hand runs one tick at once, so the label reads 00:00:01.
    QVERIFY(QMetaObject::invokeMethod(view->clock()->timer(), "timeout")); // the timer drives the clock
    QCOMPARE(clock->text(), QStringLiteral("00:00:01"));

    f.control<QPushButton>(QStringLiteral("Form5"), QStringLiteral("cmdEnd"))->click();
    f.screens().hide(QStringLiteral("Form5")); // even hidden, the clock runs
    // One tick from the timer plus 359 here make 360 seconds, which the label shows as 00:06:00
    // once the view comes back.
    for (int i = 0; i < 359; ++i)
        view->clock()->tick();
    QVERIFY(view->clock()->isRunning());
    exam->showAnswer();
    QCOMPARE(clock->text(), QStringLiteral("00:06:00"));
}

// Three screens that can be in front when time runs out: the answer view, the viewer it opened,
// and the viewer opened from the exam screen itself (Form2C).
void TestAnswerView::timeRunsOutWhileInFront_data()
{
    QTest::addColumn<QString>("inFront");
    QTest::newRow("answer view") << "Form5";
    QTest::newRow("exhibit viewer of the answer view") << "Form2";
    QTest::newRow("exhibit viewer of the exam screen") << "Form2C";
}

void TestAnswerView::timeRunsOutWhileInFront()
{
    QFETCH(QString, inFront);
    // Question 1 names an exhibit, so both viewers can open on the first question.
    ShellFixture f(3, {1});
    ExamScreen *exam = startExam(f);
    if (inFront == u"Form2C") {
        exam->showExhibit();
    } else {
        exam->showAnswer();
        if (inFront == u"Form2")
            f.screens().find<AnswerView>(QStringLiteral("Form5"))->showExhibit();
    }
    QCOMPARE(f.screens().activeScreen()->name(), inFront);
    // 5400 ticks, 90 minutes at the one second a tick the clock test counts, run the exam out of
    // time.
    for (int i = 0; i < 5400; ++i)
        exam->clock()->tick();
    // The score sheet comes up in front; the screen that was in front stays open behind it.
    QCOMPARE(f.screens().activeScreen()->name(), QStringLiteral("Form3"));
    QVERIFY(f.isVisible(inFront));
    QVERIFY(!f.isVisible(QStringLiteral("Form211")));
    QVERIFY(!exam->clock()->isRunning());

    // Its way back leads to the answer view at most: the ended exam's screen stays hidden, and
    // the score sheet comes forward in its place.
    const char *back = inFront == u"Form5" ? "cmdEnd" : "Command1";
    f.control<QPushButton>(inFront, QString::fromLatin1(back))->click();
    // Only the answer view's viewer leads somewhere other than the score sheet: Command1 on Form2
    // goes back to Form5, while Return on Form5 and Command1 on Form2C bring Form3 forward.
    const QString expected = inFront == u"Form2" ? QStringLiteral("Form5") : QStringLiteral("Form3");
    QCOMPARE(f.screens().activeScreen()->name(), expected);
    QVERIFY(!f.isVisible(QStringLiteral("Form211")));
}

void TestAnswerView::editsNeverReachTheBank()
{
    ShellFixture f(3, {1});
    ExamScreen *exam = startExam(f);
    // A digest of the bank file taken before the view opens must match at the end, so nothing the
    // pokes do may change the file.
    const QByteArray before = ViewsFixture::digest(f.bank().path());
    exam->showAnswer();
    QWidget *window = f.window(QStringLiteral("Form5"));
    // pokeEverything works every control of the window; the key marks and texts must still show
    // question 1 as stored.
    ViewsFixture::pokeEverything(window);
    QVERIFY(f.control<QCheckBox>(QStringLiteral("Form5"), QStringLiteral("Check1"))->isChecked());
    QVERIFY(!f.control<QCheckBox>(QStringLiteral("Form5"), QStringLiteral("Check3"))->isChecked());
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 1"));
    QCOMPARE(text(f, "Text3"), QStringLiteral("Explanation 1.1"));
    // Moving on and back again shows the key as stored.
    f.control<QPushButton>(QStringLiteral("Form5"), QStringLiteral("cmdEnd"))->click();
    exam->nextQuestion();
    exam->showAnswer();
    ViewsFixture::pokeEverything(window);
    f.control<QPushButton>(QStringLiteral("Form5"), QStringLiteral("cmdEnd"))->click();
    exam->previousQuestion();
    exam->showAnswer();
    QVERIFY(f.control<QCheckBox>(QStringLiteral("Form5"), QStringLiteral("Check1"))->isChecked());
    // Three questions with one correct answer each make three Yes marks in the key table, the
    // count the fixture wrote.
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam11")), 3);
    QCOMPARE(ViewsFixture::digest(f.bank().path()), before);
}

QTEST_MAIN(TestAnswerView)
#include "tst_answerview.moc"
