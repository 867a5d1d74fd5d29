/*
 * Checks what every question screen shows to assistive technology, the order Tab takes through the
 * question and answers, and that a move which cannot read its record leaves the screen as it was.
 * Each test is data-driven: its _data method gives one row per screen with that screen's control
 * names, and the test body opens the screen through open() and looks each control up by name
 * through the fixture. spoken() returns the text a screen reader would get from QAccessible. The
 * failed-move test first walks the record view to a place and notes what is shown. It then damages
 * the bank with SQL, presses one button, and expects one message with the question, position and
 * number unchanged.
 */
#include "ShellFixture.h"

#include "bank/RecordView.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// What every question screen shares: the names a screen reader speaks, the order Tab takes, and
// a move that fails.
class TestQuestionPanel final : public QObject
{
    Q_OBJECT

private slots:
    void spokenNamesAndTabOrder_data();
    void spokenNamesAndTabOrder();
    void failedMoveKeepsTheQuestion_data();
    void failedMoveKeepsTheQuestion();

private:
    static void open(ShellFixture &f, ScreenName screen);
    static QString spoken(QWidget *control, QAccessible::Text text);
};

// ExamSelector is set before any screen is shown so that each screen reads exam 1; the answer view
// is reached by clicking Command1 on the exam screen rather than being shown directly.
void TestQuestionPanel::open(ShellFixture &f, ScreenName screen)
{
    f.values().ExamSelector = 1;
    if (screen == ScreenNames::AnswerView1) {
        f.screens().show(ScreenNames::ExamScreen1);
        f.control<QPushButton>(ScreenNames::ExamScreen1, QStringLiteral("Command1"))->click();
    } else {
        // Nothing is ticked in a fresh fixture, so every question counts as missed.
        f.screens().show(screen);
    }
}

QString TestQuestionPanel::spoken(QWidget *control, QAccessible::Text text)
{
    // queryAccessibleInterface can return null, and the marker text then makes the following
    // QCOMPARE fail with a readable value instead of dereferencing null.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(text) : QStringLiteral("<no interface>");
}

void TestQuestionPanel::spokenNamesAndTabOrder_data()
{
    QTest::addColumn<ScreenName>("screen");
    QTest::addColumn<QString>("number"); // the question-number label; empty where there is none
    QTest::addColumn<QString>("clock");  // what the clock is called; empty where there is none
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("answers");
    // Each answer row's mark boxes with what they are called, {name, spoken name} in pairs.
    QTest::addColumn<QStringList>("marks");

    // The exam screen, answer view and study review use the same control names, so they share
    // these lists; the missed-question review names its controls its own way and has two marks per
    // answer.
    const QStringList questionAnswers = {"text2(1)", "text2(2)", "text2(4)", "text2(5)"};
    // Eight entries are four {name, spoken name} pairs, one box per answer, so marksPerRow works
    // out to 1 for these rows.
    const QStringList oneMark = {"Check1", "Answer 1", "Check2", "Answer 2", "Check3", "Answer 3", "Check4", "Answer 4"};
    QTest::newRow("exam screen") << ScreenNames::ExamScreen1 << "LblRec_Count" << "Time left" << "text2(0)"
                                 << questionAnswers << oneMark;
    QTest::newRow("answer view") << ScreenNames::AnswerView1 << "LblRec_Count11" << "Time elapsed" << "text2(0)"
                                 << questionAnswers << oneMark;
    QTest::newRow("study review") << ScreenNames::StudyReview2 << "LblRec_Count22" << "Time elapsed" << "text2(0)"
                                  << questionAnswers << oneMark;
    // The empty number and clock skip those checks for this row; its 16 mark entries hold a
    // correct-choice box and then a your-choice box for each answer, so marksPerRow is 2.
    QTest::newRow("missed-question review")
        << ScreenNames::MissedReview2 << "" << "" << "Text1" << QStringList{"Text2", "Text3", "Text4", "Text5"}
        << QStringList{"Chk1",   "Answer 1, correct choice", "ChkYourChoice1", "Answer 1, your choice",
                       "chk2",   "Answer 2, correct choice", "Check3",         "Answer 2, your choice",
                       "ch3",    "Answer 3, correct choice", "Check2",         "Answer 3, your choice",
                       "Ch4",    "Answer 4, correct choice", "Check1",         "Answer 4, your choice"};
}

void TestQuestionPanel::spokenNamesAndTabOrder()
{
    QFETCH(ScreenName, screen);
    QFETCH(QString, number);
    QFETCH(QString, clock);
    QFETCH(QString, question);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, marks);
    ShellFixture f(4, {2});
    open(f, screen);
    QVERIFY(f.isVisible(screen));

    // An empty number skips both the number label and the Text1 question-ID check, since a screen
    // without the one has neither.
    if (!number.isEmpty()) {
        QCOMPARE(spoken(f.control<QLabel>(screen, number), QAccessible::Name), QStringLiteral("Question number"));
        QCOMPARE(spoken(f.control<QWidget>(screen, QStringLiteral("Text1")), QAccessible::Name), QStringLiteral("Question ID"));
    }
    if (!clock.isEmpty())
        QCOMPARE(spoken(f.control<QLabel>(screen, QStringLiteral("lblClock")), QAccessible::Name), clock);
    auto *questionBox = f.control<QPlainTextEdit>(screen, question);
    QCOMPARE(spoken(questionBox, QAccessible::Name), QStringLiteral("Question"));
    auto *exhibit = f.control<QPushButton>(screen, QStringLiteral("Picture1"));
    // The caption is spaced out letter by letter, so the accessible name has to be set separately
    // to read as one word.
    QCOMPARE(exhibit->text(), QStringLiteral("E x h i b i t"));
    QCOMPARE(spoken(exhibit, QAccessible::Name), QStringLiteral("Exhibit"));

    // Each mark box is told by its answer's text, also once the view has moved to another question.
    auto *view = f.window(screen)->findChild<RecordView *>(QStringLiteral("iis"));
    QVERIFY(view);
    // Each of the four answers has marksPerRow boxes with two entries per box: 8 entries give 1
    // and 16 give 2.
    const int marksPerRow = int(marks.size() / 8);
    // The first pass checks the first record and the second pass checks the record after moveNext,
    // so names and descriptions set only once at load would fail the second pass.
    for (const bool moved : {false, true}) {
        if (moved)
            QVERIFY(view->moveNext());
        for (int k = 0; k < 4; ++k) {
            auto *answer = f.control<QPlainTextEdit>(screen, answers.at(k));
            QVERIFY(answer->toPlainText().contains(QStringLiteral("answer %1").arg(k + 1)));
            QCOMPARE(spoken(answer, QAccessible::Name), QStringLiteral("Answer %1 text").arg(k + 1));
            for (int m = 0; m < marksPerRow; ++m) {
                // The pair for answer k, mark m starts at 2*(k*marksPerRow+m); in the review, k=1
                // and m=1 give 6, which is "Check3" with "Answer 2, your choice" at 7.
                const qsizetype at = 2 * (k * marksPerRow + m);
                auto *box = f.control<QCheckBox>(screen, marks.at(at));
                QCOMPARE(box->text(), QString()); // the box itself keeps its empty caption
                QCOMPARE(spoken(box, QAccessible::Name), marks.at(at + 1));
                // The box's description must equal its answer's current text, so it has to follow
                // each move.
                QCOMPARE(spoken(box, QAccessible::Description), answer->toPlainText());
            }
        }
    }

    // Tab reads the question, then the answers, then the exhibit button.
    QStringList chain;
    // Only widgets that accept Tab focus are collected, and the walk stops at five names: the four
    // answers and then Picture1.
    for (QWidget *w = questionBox->nextInFocusChain(); chain.size() < 5; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
    }
    QCOMPARE(chain, answers + QStringList{"Picture1"});
}

void TestQuestionPanel::failedMoveKeepsTheQuestion_data()
{
    QTest::addColumn<ScreenName>("screen");
    QTest::addColumn<int>("generated"); // questions added to exam 1, so that a view must read on
    QTest::addColumn<QString>("walk");  // n: Next, p: Previous, L: the view straight to its last record
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("told");    // how the message starts
    QTest::addColumn<QString>("question"); // the question box
    QTest::addColumn<QString>("number");   // the question-number label; empty where there is none

    // With an empty walk the view is still on the first question, and deleting ID 102 leaves Next
    // nothing to land on.
    QTest::newRow("exam screen, Next onto a question taken away")
        << ScreenNames::ExamScreen1 << 0 << "" << "DELETE FROM IIS_Exam1 WHERE ID = 102" << "cmdNextQ"
        << "Question 2 could not be read" << "text2(0)" << "LblRec_Count";
    QTest::newRow("study review, Previous onto a question taken away")
        << ScreenNames::StudyReview1 << 0 << "nn" << "DELETE FROM IIS_Exam11 WHERE ID = 102" << "cmdPrevQ"
        << "The question could not be read" << "text2(0)" << "LblRec_Count11";
    // The review holds thousands of rows around its place; beyond them it reads the bank again.
    QTest::newRow("missed-question review, Previous after its table went")
        << ScreenNames::MissedReview1 << 5000 << "L" << "ALTER TABLE IIS_Exam1 RENAME TO Elsewhere" << "cmdPrevQ"
        << "The question could not be read" << "Text1" << "";
}

void TestQuestionPanel::failedMoveKeepsTheQuestion()
{
    QFETCH(ScreenName, screen);
    QFETCH(int, generated);
    QFETCH(QString, walk);
    QFETCH(QString, damage);
    QFETCH(QString, press);
    QFETCH(QString, question);
    QFETCH(QString, number);
    ShellFixture f(4);
    // The recursive query counts i from 1000 while i < 999+generated, so 5000 inserts IDs 1000
    // through 5999 into both tables; correctanswer1 is 0 in IIS_Exam1 and 1 in IIS_Exam11.
    if (generated > 0) {
        QString error;
        for (const char *table : {"IIS_Exam1", "IIS_Exam11"}) {
            QVERIFY2(f.bank().run({QStringLiteral("INSERT INTO %1 (ID, question, answer1, answer2, answer3, answer4, correctanswer1) "
                                                  "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                                  "SELECT i, 'Generated question ' || i, 'a', 'b', 'c', 'd', %3 FROM n")
                                       .arg(QLatin1String(table))
                                       .arg(999 + generated)
                                       .arg(QLatin1String(table == QLatin1String("IIS_Exam1") ? "0" : "1"))},
                                  &error),
                     qPrintable(error));
        }
    }
    open(f, screen);
    QVERIFY(f.isVisible(screen));
    auto *view = f.window(screen)->findChild<RecordView *>(QStringLiteral("iis"));
    QVERIFY(view);
    for (const QChar step : walk) {
        if (step == u'L')
            QVERIFY(view->moveLast());
        else
            f.control<QPushButton>(screen, step == u'n' ? QStringLiteral("cmdNextQ") : QStringLiteral("cmdPrevQ"))->click();
    }
    // The question text, position and number are captured after the walk and before the damage, so
    // the checks below compare against what the candidate last saw.
    auto *questionBox = f.control<QPlainTextEdit>(screen, question);
    const QString shown = questionBox->toPlainText();
    const int position = view->position();
    const QString shownNumber = number.isEmpty() ? QString() : f.control<QLabel>(screen, number)->text();
    QString error;
    // The damage runs only after the view has reached its place, so only the pressed move meets
    // the broken data.
    QVERIFY2(f.bank().run({damage}, &error), qPrintable(error));

    f.control<QPushButton>(screen, press)->click();
    // Exactly one message is expected: none would mean the failure went unreported, and two would
    // mean it was reported twice.
    QCOMPARE(f.prompts().asked.size(), 1);
    QFETCH(QString, told);
    QVERIFY2(f.prompts().asked.first().text.startsWith(told), qPrintable(f.prompts().asked.first().text));
    QVERIFY(f.isVisible(screen));
    QCOMPARE(questionBox->toPlainText(), shown);
    QCOMPARE(view->position(), position);
    if (!number.isEmpty())
        QCOMPARE(f.control<QLabel>(screen, number)->text(), shownNumber);
}

QTEST_MAIN(TestQuestionPanel)
#include "tst_questionpanel.moc"
