/*
 * Qt Test cases for an exam screen on its own. They check captions, fonts, geometry and tab order,
 * moving between questions and the count and shared values that follow, the exhibit button, when
 * ticks reach the bank, what End Exam and the close box keep, and how a tick that cannot be stored
 * is reported. They also follow the trip to the answer view and back. Tests drive the screen by
 * clicking its named buttons and read stored answers through the fixture bank's mark(table, ID,
 * answer) and yesCount.
 */
#include "ShellFixture.h"

#include "bank/BankConnection.h"
#include "bank/RecordView.h"
#include "exam/ExamScreen.h"
#include "app/screenkit/ScreenClock.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestExamScreen final : public QObject
{
    Q_OBJECT

private slots:
    void controlsAndKeyboard();
    void workedSequence();
    void exhibitButtonFollowsTheRule();
    void ticksAreWrittenOnEveryMove();
    void endExamWritesTheLastTick();
    void closeBoxKeepsTheTicks();
    void unsavedTickIsReportedAndKept_data();
    void unsavedTickIsReportedAndKept();
    void textsShowAsStored();
    void answerViewAndBack();

private:
    static ExamScreen *start(ShellFixture &f, int exam);
    static void click(ShellFixture &f, ScreenName screen, const char *button);
    static QString number(ShellFixture &f, ScreenName screen = ScreenNames::ExamScreen1);
};

// Sets the shared ExamSelector before showing that exam's screen, then returns the loaded screen.
ExamScreen *TestExamScreen::start(ShellFixture &f, int exam)
{
    f.values().ExamSelector = exam;
    const ScreenName name = ExamScreenNames::of(exam).examScreen;
    f.screens().show(name);
    return f.screens().find<ExamScreen>(name);
}

void TestExamScreen::click(ShellFixture &f, ScreenName screen, const char *button)
{
    f.control<QPushButton>(screen, QString::fromLatin1(button))->click();
}

// Reads the question-number label, on exam 1's screen unless another is named.
QString TestExamScreen::number(ShellFixture &f, ScreenName screen)
{
    return f.control<QLabel>(screen, QStringLiteral("LblRec_Count"))->text();
}

void TestExamScreen::controlsAndKeyboard()
{
    ShellFixture f(4);
    start(f, 3);
    const ScreenName s = ScreenNames::ExamScreen3;
    QCOMPARE(f.window(s)->windowTitle(), QStringLiteral("Exam #3"));
    const QList<QPair<QString, QString>> captions = {
        {"lblID", "ID"}, {"Label2", "Question No."}, {"LblPause", "Pause Timer"}, {"Label1", "Time Left:"},
        {"lblClock", "ClockDisplay"}, {"lblBestChoice", "Select the best Choice(s)"}};
    for (const auto &[name, caption] : captions)
        QCOMPARE(f.control<QLabel>(s, name)->text(), caption);
    const QList<QPair<QString, QString>> buttons = {
        {"cmdEndExam", "&End Exam"}, {"Command1", "Show Answer Now!"}, {"cmdPrevQ", "&Previous Question"},
        {"cmdNextQ", "&Next Question"}, {"Picture1", "E x h i b i t"}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(f.control<QPushButton>(s, name)->text(), caption);
    // text2(3) is left out: the screen has no such control, as checked below.
    for (const char *box : {"text2(0)", "text2(1)", "text2(2)", "text2(4)", "text2(5)"}) {
        auto *edit = f.control<QPlainTextEdit>(s, QString::fromLatin1(box));
        QVERIFY(edit && edit->isReadOnly());
        QCOMPARE(edit->font().family(), QStringLiteral("Courier New"));
    }
    QVERIFY(!f.findControl<QPlainTextEdit>(s, QStringLiteral("text2(3)")));
    QVERIFY(!f.control<QLineEdit>(s, QStringLiteral("Text1"))->isEnabled());
    QVERIFY(f.control<QLabel>(s, QStringLiteral("lblClock"))->font().bold());
    // Geometry comes from the screens' twips.
    QCOMPARE(f.control<QPlainTextEdit>(s, QStringLiteral("text2(0)"))->width(), 10200 / 15);

    // The tab order starts with the four check boxes, then Next Question.
    QWidget *w = f.control<QCheckBox>(s, QStringLiteral("Check1"));
    QStringList chain{w->objectName()};
    // Four steps from Check1 name the next four widgets in the chain.
    for (int i = 0; i < 4; ++i) {
        w = w->nextInFocusChain();
        chain << w->objectName();
    }
    QCOMPARE(chain, (QStringList{"Check1", "Check2", "Check3", "Check4", "cmdNextQ"}));
}

void TestExamScreen::workedSequence()
{
    ShellFixture f(58);
    QVERIFY(f.isValid());
    start(f, 1);
    QCOMPARE(number(f), QStringLiteral("1"));
    // QuestionCounter and AnswerViewPosition both follow the question shown, starting at 1.
    QCOMPARE(f.values().QuestionCounter, 1);
    QCOMPARE(f.values().AnswerViewPosition, 1);
    QCOMPARE(f.control<QLineEdit>(ScreenNames::ExamScreen1, QStringLiteral("Text1"))->text(), QStringLiteral("101"));

    // 57 moves from question 1 reach question 58, the last.
    for (int i = 0; i < 57; ++i)
        click(f, ScreenNames::ExamScreen1, "cmdNextQ");
    QCOMPARE(number(f), QStringLiteral("58"));
    QCOMPARE(f.values().AnswerViewPosition, 58);
    // Next on the last question stays there; the counter does not run past 58.
    click(f, ScreenNames::ExamScreen1, "cmdNextQ");
    QCOMPARE(number(f), QStringLiteral("58"));
    QCOMPARE(f.values().QuestionCounter, 58);
    QCOMPARE(f.control<QPlainTextEdit>(ScreenNames::ExamScreen1, QStringLiteral("text2(0)"))->toPlainText(),
             QStringLiteral("Exam 1 question 58"));
    click(f, ScreenNames::ExamScreen1, "cmdPrevQ");
    QCOMPARE(number(f), QStringLiteral("57"));
    QCOMPARE(f.values().AnswerViewPosition, 57);
    // 60 moves are more than the 56 needed, and Previous on question 1 stays on 1.
    for (int i = 0; i < 60; ++i)
        click(f, ScreenNames::ExamScreen1, "cmdPrevQ");
    QCOMPARE(number(f), QStringLiteral("1"));
    QCOMPARE(f.values().AnswerViewPosition, 1);
    QCOMPARE(f.control<QLineEdit>(ScreenNames::ExamScreen1, QStringLiteral("Text1"))->text(), QStringLiteral("101"));
}

void TestExamScreen::exhibitButtonFollowsTheRule()
{
    // Only question 3 carries an exhibit.
    ShellFixture f(4, {3});
    start(f, 1);
    auto *exhibit = f.control<QPushButton>(ScreenNames::ExamScreen1, QStringLiteral("Picture1"));
    QVERIFY(!exhibit->isVisibleTo(exhibit->window())); // the first question has none
    exhibit->click();                                   // and pressed all the same, nothing opens
    QVERIFY(f.isVisible(ScreenNames::ExamScreen1));
    QVERIFY(!f.screens().find(ScreenNames::QuestionExhibit));

    click(f, ScreenNames::ExamScreen1, "cmdNextQ");
    QVERIFY(!exhibit->isVisibleTo(exhibit->window()));
    // Question 2 has no exhibit either, so the shared path is still empty.
    QCOMPARE(f.values().ExhibitPath, QString());
    click(f, ScreenNames::ExamScreen1, "cmdNextQ");
    QVERIFY(exhibit->isVisibleTo(exhibit->window()));
    QCOMPARE(f.values().ExhibitPath, QStringLiteral("exhibits/e1q3.png"));

    exhibit->click();
    QVERIFY(f.isVisible(ScreenNames::QuestionExhibit));
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
    // The viewer's Command1 brings the exam screen back on the same question.
    f.control<QPushButton>(ScreenNames::QuestionExhibit, QStringLiteral("Command1"))->click();
    QVERIFY(f.isVisible(ScreenNames::ExamScreen1));
    QCOMPARE(number(f), QStringLiteral("3"));
}

void TestExamScreen::ticksAreWrittenOnEveryMove()
{
    ShellFixture f(6);
    start(f, 2);
    const ScreenName s = ScreenNames::ExamScreen2;
    for (int i = 0; i < 4; ++i)
        click(f, s, "cmdNextQ");
    QCOMPARE(number(f, s), QStringLiteral("5"));
    // The fifth question of exam 2 is ID 105 in IIS_Exam2.
    f.control<QCheckBox>(s, QStringLiteral("Check2"))->click();
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam2"), 105, 2), 0); // pending until the move
    click(f, s, "cmdNextQ");
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam2"), 105, 2), 1);
    // Question 6 shows its own unticked boxes. Previous then brings back question 5's stored tick.
    QVERIFY(!f.control<QCheckBox>(s, QStringLiteral("Check2"))->isChecked());
    click(f, s, "cmdPrevQ");
    QVERIFY(f.control<QCheckBox>(s, QStringLiteral("Check2"))->isChecked());

    // Next on the last question still stores its ticks.
    click(f, s, "cmdNextQ");
    // The first Next reaches 6, the second stays on 6. The tick is made on the last question and
    // stored by a third Next that moves nowhere.
    click(f, s, "cmdNextQ");
    f.control<QCheckBox>(s, QStringLiteral("Check4"))->click();
    click(f, s, "cmdNextQ");
    QCOMPARE(number(f, s), QStringLiteral("6"));
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam2"), 106, 4), 1);
    // The key table's name is exam × 11, IIS_Exam22 for exam 2. Its six yes marks are untouched by
    // the candidate's ticks.
    QCOMPARE(f.bank().yesCount(QStringLiteral("IIS_Exam22")), 6); // the key is never written
}

void TestExamScreen::endExamWritesTheLastTick()
{
    ShellFixture f(5);
    ExamScreen *exam = start(f, 1);
    click(f, ScreenNames::ExamScreen1, "cmdNextQ");
    f.control<QCheckBox>(ScreenNames::ExamScreen1, QStringLiteral("Check3"))->click();
    click(f, ScreenNames::ExamScreen1, "cmdEndExam");
    // End Exam stores the pending tick on question 2 (ID 102) before the score sheet comes up and
    // the countdown stops.
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam1"), 102, 3), 1);
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen1));
    QVERIFY(!exam->clock()->isRunning());
    // The number keeps its value while the view stands on the last record.
    QCOMPARE(number(f), QStringLiteral("2"));
    QCOMPARE(f.values().QuestionCounter, 2);
    // Position counts from 0: 4 is the fifth, last record of five, while the label still reads 2.
    QCOMPARE(exam->recordView()->position(), 4);
}

void TestExamScreen::closeBoxKeepsTheTicks()
{
    ShellFixture f(5);
    f.shell().start(); // the main window keeps the run alive
    start(f, 3);
    f.control<QCheckBox>(ScreenNames::ExamScreen3, QStringLiteral("Check1"))->click();
    // Closing unloads the screen, so its window is gone. The tick made on question 1 (ID 101) has
    // been stored.
    f.window(ScreenNames::ExamScreen3)->close();
    QVERIFY(!f.window(ScreenNames::ExamScreen3));
    QCOMPARE(f.bank().mark(QStringLiteral("IIS_Exam3"), 101, 1), 1);

    // Shown again, it loads afresh: question 1 again, the countdown starts over.
    start(f, 3);
    QVERIFY(f.window(ScreenNames::ExamScreen3));
    QCOMPARE(number(f, ScreenNames::ExamScreen3), QStringLiteral("1"));
    QVERIFY(f.control<QCheckBox>(ScreenNames::ExamScreen3, QStringLiteral("Check1"))->isChecked());
    QCOMPARE(f.control<QLabel>(ScreenNames::ExamScreen3, QStringLiteral("lblClock"))->text(),
             QStringLiteral("ClockDisplay"));
}

void TestExamScreen::unsavedTickIsReportedAndKept_data()
{
    // A move stays on the question so the candidate can try again; End Exam and the close box
    // say once that the answer is lost and go ahead, so a bank gone for good traps nobody.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("goesAhead");
    QTest::newRow("next") << "cmdNextQ" << false;
    QTest::newRow("previous") << "cmdPrevQ" << false;
    QTest::newRow("end exam") << "cmdEndExam" << true;
    QTest::newRow("close box") << "close" << true;
}

void TestExamScreen::unsavedTickIsReportedAndKept()
{
    QFETCH(QString, action);
    QFETCH(bool, goesAhead);
    ShellFixture f(5);
    start(f, 1);
    const ScreenName s = ScreenNames::ExamScreen1;
    // Two moves put the screen on question 3, ID 103.
    click(f, s, "cmdNextQ");
    click(f, s, "cmdNextQ");
    // Another program removes the question on show; the tick can no longer be stored.
    QString error;
    // A second connection to the same bank file removes the row behind the screen's back.
    auto other = BankConnection::open(BankConnection::Access::ReadWrite, &error, f.bank().path());
    QVERIFY(other && other->execute(QStringLiteral("DELETE FROM IIS_Exam1 WHERE ID = 103"), &error));
    f.control<QCheckBox>(s, QStringLiteral("Check2"))->click();

    if (action == QLatin1String("close"))
        f.window(s)->close();
    else
        click(f, s, action.toLatin1().constData());

    // Every action raises exactly one prompt.
    QCOMPARE(f.prompts().asked.size(), 1);
    if (goesAhead) {
        QVERIFY2(f.prompts().asked.first().text.contains(QStringLiteral("question 3 could not be saved")),
                 qPrintable(f.prompts().asked.first().text));
        QVERIFY(!f.isVisible(s));
        // Only End Exam brings up the score sheet; the close box just closes the screen.
        QCOMPARE(f.isVisible(ScreenNames::ScoreSheet), action == u"cmdEndExam");
        return;
    }
    QVERIFY2(f.prompts().asked.first().text.contains(QStringLiteral("question 3 was not saved")),
             qPrintable(f.prompts().asked.first().text));
    QVERIFY(f.isVisible(s));
    QVERIFY(!f.screens().find(ScreenNames::ScoreSheet));
    // A refused move stays on question 3 with the tick still shown, so it can be tried again.
    QCOMPARE(number(f), QStringLiteral("3"));
    QVERIFY(f.control<QCheckBox>(s, QStringLiteral("Check2"))->isChecked());
}

void TestExamScreen::textsShowAsStored()
{
    ShellFixture f(3);
    QString error;
    auto bank = BankConnection::open(BankConnection::Access::ReadWrite, &error, f.bank().path());
    // The stored text has markup and a CR LF pair. The box must show the markup as plain
    // characters and the pair as a single line break.
    QVERIFY(bank && bank->execute(QStringLiteral("UPDATE IIS_Exam1 SET question = '<img src=x> <b>line 1</b>' "
                                                 "|| char(13, 10) || 'line 2' WHERE ID = 101"),
                                  &error));
    // The extra connection is ended before the exam screen opens the bank.
    bank.reset();
    start(f, 1);
    QCOMPARE(f.control<QPlainTextEdit>(ScreenNames::ExamScreen1, QStringLiteral("text2(0)"))->toPlainText(),
             QStringLiteral("<img src=x> <b>line 1</b>\nline 2"));
}

void TestExamScreen::answerViewAndBack()
{
    ShellFixture f(5);
    ExamScreen *exam = start(f, 2);
    click(f, ScreenNames::ExamScreen2, "cmdNextQ");
    // One tick is taken here and one while hidden, so the countdown reads two seconds under
    // 01:30:00 when the screen returns.
    exam->clock()->tick();
    click(f, ScreenNames::ExamScreen2, "Command1");
    QVERIFY(!f.isVisible(ScreenNames::ExamScreen2));
    QVERIFY(f.isVisible(ScreenNames::AnswerView2));
    // The exam screen hands its question, 2, to the answer view through AnswerViewPosition.
    QCOMPARE(f.values().AnswerViewPosition, 2);
    exam->clock()->tick(); // the countdown goes on while the screen is hidden
    f.control<QPushButton>(ScreenNames::AnswerView2, QStringLiteral("cmdEnd"))->click();
    QVERIFY(f.isVisible(ScreenNames::ExamScreen2));
    QCOMPARE(number(f, ScreenNames::ExamScreen2), QStringLiteral("2"));
    QCOMPARE(f.control<QLabel>(ScreenNames::ExamScreen2, QStringLiteral("lblClock"))->text(),
             QStringLiteral("01:29:58"));
}

QTEST_MAIN(TestExamScreen)
#include "tst_examscreen.moc"
