/*
 * Qt Test cases for the answer view that an exam screen opens with showAnswer. They cover the
 * caption and controls of each exam's instance, which question the view stands on and when it
 * stays behind the exam screen, its exhibit button and viewer, how Return, the close box and the
 * clock work with the exam screen and score sheet, and that nothing typed in it reaches the bank.
 * Each test builds its own ShellFixture. The first number is the questions per table (58 gives a
 * 58-question walk). The brace list names the questions that carry an exhibit, as the exhibit
 * paths checked below show.
 */
#include "app/screenkit/ScreenNames.h"
#include "ShellFixture.h"
#include "ViewsFixture.h"

#include "app/screenkit/ScreenClock.h"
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
    static QString text(ShellFixture &f, const char *control, ScreenName screen = ScreenNames::AnswerView1);
};

// Sets the shared ExamSelector, then shows that exam's screen and returns it. Tests can then call
// nextQuestion and showAnswer directly instead of clicking.
ExamScreen *TestAnswerView::startExam(ShellFixture &f, int exam)
{
    f.values().ExamSelector = exam;
    const ScreenName name = ExamScreenNames::of(exam).examScreen;
    f.screens().show(name);
    return f.screens().find<ExamScreen>(name);
}

// Reads a control of exam 1's answer view unless another screen is named.
QString TestAnswerView::text(ShellFixture &f, const char *control, ScreenName screen)
{
    return ViewsFixture::shownText(f.window(screen), QString::fromLatin1(control));
}

void TestAnswerView::instances_data()
{
    // Each exam has its own answer-view instance. Only exam 1's has the caption "Review Answer"
    // and a bold Return button.
    QTest::addColumn<int>("exam");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("boldReturn");
    QTest::newRow("exam 1") << 1 << "Review Answer" << true;
    QTest::newRow("exam 2") << 2 << "Form6" << false;
    QTest::newRow("exam 3") << 3 << "Form7" << false;
}

void TestAnswerView::instances()
{
    QFETCH(int, exam);
    QFETCH(QString, caption);
    QFETCH(bool, boldReturn);
    ShellFixture f(3);
    startExam(f, exam)->showAnswer();
    const ScreenName view = ExamScreenNames::of(exam).answerView;
    QCOMPARE(f.window(view)->windowTitle(), caption);
    auto *back = f.control<QPushButton>(view, QStringLiteral("cmdEnd"));
    QCOMPARE(back->text(), QStringLiteral("&Return"));
    QCOMPARE(back->font().bold(), boldReturn);
    QCOMPARE(text(f, "Label2", view), QStringLiteral("Question No."));
    // The count label's name carries exam × 11: LblRec_Count11 for exam 1, LblRec_Count33 for exam
    // 3.
    QCOMPARE(text(f, QStringLiteral("LblRec_Count%1").arg(exam * 11).toLatin1().constData(), view), QStringLiteral("1"));
    QCOMPARE(text(f, "text2(0)", view), QStringLiteral("Exam %1 question 1").arg(exam));
    QCOMPARE(text(f, "Text3", view), QStringLiteral("Explanation %1.1").arg(exam));
    QCOMPARE(text(f, "Label1", view), QStringLiteral("Explanation"));
    QVERIFY(!f.control<QLineEdit>(view, QStringLiteral("Text1"))->isEnabled());
    // The text boxes skip index 3, on this view as on the exam screen.
    QVERIFY(!f.findControl<QPlainTextEdit>(view, QStringLiteral("text2(3)")));
    // Question 1's key marks answer 1.
    QVERIFY(f.control<QCheckBox>(view, QStringLiteral("Check1"))->isChecked());
    QVERIFY(!f.control<QCheckBox>(view, QStringLiteral("Check2"))->isChecked());
    // Either check will do: hasFocus needs an active window, while the window's focusWidget
    // records Return even when the test window is not active.
    QVERIFY(back->hasFocus() || f.window(view)->focusWidget() == back);
}

void TestAnswerView::positioning_data()
{
    // The answer view stands on its exam screen's question. Places that no exam screen can be on
    // reach it only where no exam screen of its exam is loaded: it then reads the shared value.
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
    // Once the key table is emptied the exam screen is not started at all (see onTheExam), so this
    // row also goes through AnswerViewPosition.
    QTest::newRow("empty key table") << 1 << "empty" << false;
    QTest::newRow("unreadable key table") << 1 << "dropped" << false;
}

void TestAnswerView::positioning()
{
    QFETCH(int, position);
    QFETCH(QString, keyTable);
    QFETCH(bool, shown);
    ShellFixture f(5);
    if (keyTable == u"empty")
        QVERIFY(ViewsFixture::execute(f.bank(), QStringLiteral("DELETE FROM IIS_Exam11")));
    // For example, position 3 with an untouched table starts the exam, makes two nextQuestion
    // calls and calls showAnswer. Position 6, or an empty table, sets AnswerViewPosition and shows
    // the view directly.
    const bool onTheExam = position >= 1 && position <= 5 && keyTable != u"empty";
    if (onTheExam) {
        ExamScreen *exam = startExam(f);
        // The exam refuses to start without its key table, so the table goes once the exam runs.
        if (keyTable == u"dropped")
            QVERIFY(ViewsFixture::execute(f.bank(), QStringLiteral("DROP TABLE IIS_Exam11")));
        // The exam starts on question 1, so position − 1 moves reach the wanted question.
        for (int q = 1; q < position; ++q)
            exam->nextQuestion();
        exam->showAnswer();
    } else {
        f.values().AnswerViewPosition = position;
        f.screens().show(ScreenNames::AnswerView1);
    }

    const ScreenName front = f.screens().activeScreen()->name();
    // A view with nothing to show gives way, and exam 1's screen is in front instead, even in the
    // rows that never started the exam.
    QCOMPARE(front, shown ? ScreenNames::AnswerView1 : ScreenNames::ExamScreen1);
    QVERIFY(f.isVisible(ScreenNames::AnswerView1)); // shown, or open behind the exam screen
    if (shown) {
        QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
        QCOMPARE(text(f, "LblRec_Count11"), QString::number(position));
        // Text1 shows the record ID, which the fixture numbers 100 + question: 103 for question 3.
        QCOMPARE(text(f, "Text1"), QString::number(100 + position));
        QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question %1").arg(position));
        // text2(5) holds the question's fourth answer.
        QCOMPARE(text(f, "text2(5)"), QStringLiteral("Exam 1 question %1 answer 4").arg(position));
    } else {
        // A view that shows nothing leaves its count label empty, not on a stale number.
        QCOMPARE(text(f, "LblRec_Count11"), QString());
    }
    // Only a key table that cannot be opened is told, as any view tells it; the rest is silent.
    QCOMPARE(f.prompts().asked.size(), keyTable == u"dropped" ? 1 : 0);
}

void TestAnswerView::positioningRunsAnyNumberOfTimes()
{
    // Question 4 is the only one with an exhibit, so ExhibitPath also shows that the view landed
    // on question 4.
    ShellFixture f(6, {4});
    ExamScreen *exam = startExam(f);
    for (int i = 0; i < 3; ++i)
        exam->nextQuestion();
    exam->showAnswer();
    auto *view = f.screens().find<AnswerView>(ScreenNames::AnswerView1);
    for (int run = 0; run < 3; ++run) {
        // Calling positionOnQuestion again while already on question 4 must give the same result
        // each time.
        QVERIFY(view->positionOnQuestion());
        // The record view counts from 0: question 4 is at position 3.
        QCOMPARE(view->recordView()->position(), 3);
        QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("4"));
        QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 4"));
        QCOMPARE(f.values().ExhibitPath, QStringLiteral("exhibits/e1q4.png"));
        QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::AnswerView1);
    }
    // Activation events delivered again by a window manager change nothing either.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(f.window(ScreenNames::AnswerView1), &activate);
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 4"));
}

void TestAnswerView::recordGoneOnTheWayFallsBack()
{
    ShellFixture f(5);
    ExamScreen *exam = startExam(f);
    exam->showAnswer();
    // Return first, so the view is loaded but not in front when the record is deleted.
    f.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();
    // Another program takes question 3 out of the key table while the view is open.
    QVERIFY(ViewsFixture::execute(f.bank(), QStringLiteral("DELETE FROM IIS_Exam11 WHERE ID = 103")));
    // Three moves put the exam screen on question 4. The exam's own table still has all five rows;
    // only the key table lost ID 103.
    for (int i = 0; i < 3; ++i)
        exam->nextQuestion();
    exam->showAnswer();
    // With 103 gone the key table no longer lines up with question 4. The exam screen stays in
    // front, the view keeps question 1 from its first showing, and no prompt is raised.
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::ExamScreen1);
    QCOMPARE(text(f, "LblRec_Count", ScreenNames::ExamScreen1), QStringLiteral("4"));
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

    // Return only brings the exam screen forward; the view stays loaded, so the next showAnswer
    // reuses it.
    f.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::ExamScreen1);
    QVERIFY(f.isVisible(ScreenNames::AnswerView1)); // left open behind the exam screen
    exam->nextQuestion();
    exam->nextQuestion();
    exam->showAnswer();
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::AnswerView1);
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 4"));
    QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("4"));
    // And back down: the walk always starts from the first record.
    f.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();
    exam->previousQuestion();
    exam->previousQuestion();
    exam->previousQuestion();
    exam->showAnswer();
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 1"));
}

void TestAnswerView::exhibitButtonAndViewer()
{
    ShellFixture f(4, {2});
    ExamScreen *exam = startExam(f);
    exam->showAnswer();
    auto *exhibit = f.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("Picture1"));
    QVERIFY(!exhibit->isVisibleTo(exhibit->window())); // the rule holds from the first activation
    QCOMPARE(f.values().ExhibitPath, QString());
    // ExhibitPath is empty here, so the click must not load the answer view's exhibit viewer.
    exhibit->click(); // even pressed, no exhibit opens nothing
    QVERIFY(!f.screens().find(ScreenNames::AnswerViewExhibit));

    f.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();
    exam->nextQuestion();
    exam->showAnswer();
    QVERIFY(exhibit->isVisibleTo(exhibit->window()));
    QCOMPARE(f.values().ExhibitPath, QStringLiteral("exhibits/e1q2.png"));

    // The viewer replaces the answer view in front and hides it, as the exam screen is hidden
    // behind the view.
    exhibit->click();
    QVERIFY(f.isVisible(ScreenNames::AnswerViewExhibit));
    QVERIFY(!f.isVisible(ScreenNames::AnswerView1));
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::AnswerViewExhibit);
    f.values().AnswerViewPosition = 2; // as the exam screen keeps it
    // The viewer's Command1 goes back to the answer view. The view then places itself from
    // AnswerViewPosition, so 2 keeps it on question 2.
    f.control<QPushButton>(ScreenNames::AnswerViewExhibit, QStringLiteral("Command1"))->click();
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::AnswerView1);
    // Going back unloads the viewer rather than just hiding it.
    QVERIFY(!f.screens().find(ScreenNames::AnswerViewExhibit)->isLoaded());
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 2"));
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
}

void TestAnswerView::closeBoxReturnsToTheExam()
{
    ShellFixture f(3);
    ExamScreen *exam = startExam(f);
    exam->nextQuestion();
    exam->showAnswer();
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
    // The close box acts like Return. The shell has not ended, the exam screen is back in front on
    // question 2, and its countdown still runs.
    f.window(ScreenNames::AnswerView1)->close();
    QVERIFY(!f.screens().hasEnded());
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::ExamScreen1);
    QCOMPARE(text(f, "LblRec_Count", ScreenNames::ExamScreen1), QStringLiteral("2"));
    QVERIFY(exam->clock()->isRunning());
    // Nothing was unloaded: the clock goes on from its first opening.
    QVERIFY(f.screens().find(ScreenNames::AnswerView1)->isLoaded());
}

void TestAnswerView::clockCountsFromTheFirstOpening()
{
    ShellFixture f(3);
    ExamScreen *exam = startExam(f);
    exam->showAnswer();
    auto *view = f.screens().find<AnswerView>(ScreenNames::AnswerView1);
    auto *clock = f.control<QLabel>(ScreenNames::AnswerView1, QStringLiteral("lblClock"));
    // Until the first tick the label keeps its design-time caption.
    QCOMPARE(clock->text(), QStringLiteral("ClockDisplay"));
    QVERIFY(view->clock()->isRunning());
    // Emitting the timer's timeout signal through the meta-object gives one tick without waiting a
    // second.
    QVERIFY(QMetaObject::invokeMethod(view->clock()->timer(), "timeout")); // the timer drives the clock
    QCOMPARE(clock->text(), QStringLiteral("00:00:01"));

    f.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();
    f.screens().hide(ScreenNames::AnswerView1); // even hidden, the clock runs
    // 1 tick before plus 359 here make 360 seconds, so the view shows 00:06:00 once it comes back.
    for (int i = 0; i < 359; ++i)
        view->clock()->tick();
    QVERIFY(view->clock()->isRunning());
    exam->showAnswer();
    QCOMPARE(clock->text(), QStringLiteral("00:06:00"));
}

void TestAnswerView::timeRunsOutWhileInFront_data()
{
    // Three screens that can be in front when time runs out: the answer view and the two exhibit
    // viewers.
    QTest::addColumn<ScreenName>("inFront");
    QTest::newRow("answer view") << ScreenNames::AnswerView1;
    QTest::newRow("exhibit viewer of the answer view") << ScreenNames::AnswerViewExhibit;
    QTest::newRow("exhibit viewer of the exam screen") << ScreenNames::QuestionExhibit;
}

void TestAnswerView::timeRunsOutWhileInFront()
{
    QFETCH(ScreenName, inFront);
    ShellFixture f(3, {1});
    ExamScreen *exam = startExam(f);
    if (inFront == ScreenNames::QuestionExhibit) {
        exam->showExhibit();
    } else {
        exam->showAnswer();
        if (inFront == ScreenNames::AnswerViewExhibit)
            f.screens().find<AnswerView>(ScreenNames::AnswerView1)->showExhibit();
    }
    QCOMPARE(f.screens().activeScreen()->name(), inFront);
    // 5400 ticks are 90 minutes, the exam's whole countdown. answerViewAndBack sees 01:29:58 after
    // two ticks, so the countdown starts at 01:30:00.
    for (int i = 0; i < 5400; ++i)
        exam->clock()->tick();
    // The score sheet comes up in front; the screen that was in front stays open behind it.
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::ScoreSheet);
    QVERIFY(f.isVisible(inFront));
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
    QVERIFY(!exam->clock()->isRunning());

    // Its way back leads to the answer view at most: the ended exam's screen stays hidden, and
    // the score sheet comes forward in its place.
    const char *back = inFront == ScreenNames::AnswerView1 ? "cmdEnd" : "Command1";
    // The answer view's back button is cmdEnd; both exhibit viewers use Command1.
    f.control<QPushButton>(inFront, QString::fromLatin1(back))->click();
    // Only the answer view's own exhibit viewer leads back to the answer view. The answer view and
    // the question's exhibit viewer hand over to the score sheet.
    const ScreenName expected = inFront == ScreenNames::AnswerViewExhibit ? ScreenNames::AnswerView1 : ScreenNames::ScoreSheet;
    QCOMPARE(f.screens().activeScreen()->name(), expected);
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
}

void TestAnswerView::editsNeverReachTheBank()
{
    ShellFixture f(3, {1});
    ExamScreen *exam = startExam(f);
    // The digest is taken after the exam starts, so only what the view and the pokes do is
    // compared.
    const QByteArray before = ViewsFixture::digest(f.bank().path());
    exam->showAnswer();
    QWidget *window = f.window(ScreenNames::AnswerView1);
    ViewsFixture::pokeEverything(window);
    // Each box got three toggles, which would flip it. Check1 still ticked and Check3 still clear
    // show the view keeps the stored key.
    QVERIFY(f.control<QCheckBox>(ScreenNames::AnswerView1, QStringLiteral("Check1"))->isChecked());
    QVERIFY(!f.control<QCheckBox>(ScreenNames::AnswerView1, QStringLiteral("Check3"))->isChecked());
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 1"));
    QCOMPARE(text(f, "Text3"), QStringLiteral("Explanation 1.1"));
    // Moving on and back again shows the key as stored.
    f.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();
    exam->nextQuestion();
    exam->showAnswer();
    // Poking question 2 as well means the later check on question 1 proves that nothing was
    // carried over between questions.
    ViewsFixture::pokeEverything(window);
    f.control<QPushButton>(ScreenNames::AnswerView1, QStringLiteral("cmdEnd"))->click();
    exam->previousQuestion();
    exam->showAnswer();
    QVERIFY(f.control<QCheckBox>(ScreenNames::AnswerView1, QStringLiteral("Check1"))->isChecked());
    // The key's yes count stays at 3, the count for this three-question fixture. The byte-for-byte
    // digest below then rules out any other write.
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam11")), 3);
    QCOMPARE(ViewsFixture::digest(f.bank().path()), before);
}

QTEST_MAIN(TestAnswerView)
#include "tst_answerview.moc"
