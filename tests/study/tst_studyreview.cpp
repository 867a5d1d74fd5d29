/*
 * Drives the study review screen through its own controls. Each test opens a review the way a
 * candidate would, from the File menu, then pages with Next and Previous, ends, reopens, shows
 * exhibits and reads the texts shown. In the fixture bank, question n has ID 100 + n, the text
 * "Exam e question n" and a key of answer ((n − 1) mod 4) + 1; the expected values below are built
 * from these. The tests also check what the review must leave alone: the exam's counters, a stored
 * exhibit path when nothing is shown, and the bank file itself.
 */
#include "ShellFixture.h"
#include "ViewsFixture.h"

#include "app/screenkit/ScreenClock.h"
#include "bank/RecordView.h"
#include "study/StudyReview.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestStudyReview final : public QObject
{
    Q_OBJECT

private slots:
    void instances_data();
    void instances();
    void pagesAndStaysAtEitherEnd_data();
    void pagesAndStaysAtEitherEnd();
    void endThenReopen();
    void clockCountsWhileHidden();
    void exhibitAndBack();
    void emptyKeyTable_data();
    void emptyKeyTable();
    void closeBoxThenReopenStartsAtOne();
    void questionGoneIsToldAndKept();
    void editsNeverReachTheBank();
    void leavesTheExamNumberingAlone();

private:
    static StudyReview *open(ShellFixture &f, int exam = 1);
    static void click(ShellFixture &f, const char *button, ScreenName screen = ScreenNames::StudyReview1);
    static QString text(ShellFixture &f, const char *control, ScreenName screen = ScreenNames::StudyReview1);
    static bool exhibitShown(ShellFixture &f);
};

StudyReview *TestStudyReview::open(ShellFixture &f, int exam)
{
    // The candidate's way: the File menu opened (the bank's key is started on it), then the
    // item picked by its underlined letter.
    f.screens().show(ScreenNames::MainWindow);
    QWidget *main = f.window(ScreenNames::MainWindow);
    auto *file = main->findChild<QMenu *>(QStringLiteral("mnuFile"));
    // The popup must be open, or the key click below has no menu to reach.
    file->popup(main->mapToGlobal(QPoint(0, 0)));
    const QString caption = main->findChild<QAction *>(QStringLiteral("menuFileSubExam%1").arg(exam))->text();
    // The key pressed is the character after the first '&' in the item's caption, lowercased,
    // which is the item's underlined letter.
    QTest::keyClick(file, caption.at(caption.indexOf(u'&') + 1).toLower().toLatin1());
    if (file->isVisible())
        QTest::keyClick(file, Qt::Key_Return); // Exit shares exam 3's letter: it only moves there
    return f.screens().find<StudyReview>(ExamScreenNames::of(exam).studyReview);
}

void TestStudyReview::click(ShellFixture &f, const char *button, ScreenName screen)
{
    f.control<QPushButton>(screen, QString::fromLatin1(button))->click();
}

QString TestStudyReview::text(ShellFixture &f, const char *control, ScreenName screen)
{
    return ViewsFixture::shownText(f.window(screen), QString::fromLatin1(control));
}

bool TestStudyReview::exhibitShown(ShellFixture &f)
{
    auto *button = f.control<QPushButton>(ScreenNames::StudyReview1, QStringLiteral("Picture1"));
    // isVisibleTo on the window reads the button's own state, even while the review window itself
    // is hidden.
    return button->isVisibleTo(button->window());
}

void TestStudyReview::instances_data()
{
    QTest::addColumn<int>("exam");
    QTest::newRow("exam 1") << 1;
    QTest::newRow("exam 2") << 2;
    QTest::newRow("exam 3") << 3;
}

void TestStudyReview::instances()
{
    QFETCH(int, exam);
    ShellFixture f(3);
    open(f, exam);
    const ScreenName s = ExamScreenNames::of(exam).studyReview;
    // Opening exam n sets ExamSelector to n × 11, for example 22 for exam 2, and the count label
    // carries the same number in its name.
    QCOMPARE(f.values().ExamSelector, exam * 11);
    QVERIFY(f.isVisible(s));
    QVERIFY(!f.isVisible(ScreenNames::MainWindow));
    QCOMPARE(f.window(s)->windowTitle(), QStringLiteral("Review - Exam #%1").arg(exam));
    QCOMPARE(text(f, QStringLiteral("LblRec_Count%1").arg(exam * 11).toLatin1().constData(), s), QStringLiteral("1"));
    QCOMPARE(text(f, "text2(0)", s), QStringLiteral("Exam %1 question 1").arg(exam));
    QCOMPARE(text(f, "Text3", s), QStringLiteral("Explanation %1.1").arg(exam));
    QCOMPARE(text(f, "lblClock", s), QStringLiteral("ClockDisplay"));
    const QList<QPair<QString, QString>> buttons = {
        {"cmdPrevQ", "&Previous Question"}, {"cmdNextQ", "&Next Question"}, {"cmdEnd", "&End"}, {"Picture1", "E x h i b i t"}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(f.control<QPushButton>(s, name)->text(), caption);
    // Focus must start on Next Question.
    QCOMPARE(f.window(s)->focusWidget(), f.control<QPushButton>(s, QStringLiteral("cmdNextQ")));
}

void TestStudyReview::pagesAndStaysAtEitherEnd_data()
{
    QTest::addColumn<QString>("presses"); // n: Next, p: Previous
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("exhibit");
    // Four questions; 2 and 4 have exhibits.
    QTest::newRow("first opening") << "" << 1 << false;
    QTest::newRow("Previous on the first") << "p" << 1 << false;
    QTest::newRow("Next onto an exhibit") << "n" << 2 << true;
    QTest::newRow("Next onto none") << "nn" << 3 << false;
    QTest::newRow("last") << "nnn" << 4 << true;
    // Two presses of Next past the last question are ignored, so the review stays on 4.
    QTest::newRow("Next on the last") << "nnnnn" << 4 << true;
    QTest::newRow("back from past the end") << "nnnnnp" << 3 << false;
    // Two Next presses reach 3, and five Previous presses stop at 1 after two of them. The final
    // Next then lands on 2, which has an exhibit.
    QTest::newRow("Previous far past the start") << "nnpppppn" << 2 << true;
}

void TestStudyReview::pagesAndStaysAtEitherEnd()
{
    QFETCH(QString, presses);
    QFETCH(int, number);
    QFETCH(bool, exhibit);
    ShellFixture f(4, {2, 4});
    StudyReview *review = open(f);
    for (const QChar press : presses)
        click(f, press == u'n' ? "cmdNextQ" : "cmdPrevQ");
    QCOMPARE(review->reviewQuestionNumber(), number);
    QCOMPARE(text(f, "LblRec_Count11"), QString::number(number));
    QCOMPARE(text(f, "Text1"), QString::number(100 + number));
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question %1").arg(number));
    // The record position is zero-based: question 3 is record 2, and Text1 shows its ID, 103.
    QCOMPARE(review->recordView()->position(), number - 1);
    QCOMPARE(exhibitShown(f), exhibit);
    // The stored exhibit path follows the question shown and is cleared on a question without one.
    QCOMPARE(f.values().ExhibitPath, exhibit ? QStringLiteral("exhibits/e1q%1.png").arg(number) : QString());
    // Paging the review must not move the exam's own question counter or answer view position.
    QCOMPARE(f.values().QuestionCounter, 0);
    QCOMPARE(f.values().AnswerViewPosition, 0);
}

void TestStudyReview::endThenReopen()
{
    // Eight questions, with an exhibit only on question 1. The exhibit button is hidden on
    // question 7 but must come back on reopening at question 1.
    ShellFixture f(8, {1});
    StudyReview *review = open(f);
    for (int i = 0; i < 6; ++i)
        click(f, "cmdNextQ");
    QCOMPARE(review->reviewQuestionNumber(), 7);
    QVERIFY(!exhibitShown(f));
    click(f, "cmdEnd");
    QVERIFY(f.isVisible(ScreenNames::MainWindow));
    QVERIFY(!f.isVisible(ScreenNames::StudyReview1));
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::MainWindow);

    // Reopening hands back the same review object, reset to its first question.
    QCOMPARE(open(f), review);
    QCOMPARE(review->reviewQuestionNumber(), 1);
    QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("1"));
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 1"));
    // The button follows question 1, which has an exhibit, not question 7 where End was pressed.
    QVERIFY(exhibitShown(f));
    QCOMPARE(f.values().ExhibitPath, QStringLiteral("exhibits/e1q1.png"));
}

void TestStudyReview::clockCountsWhileHidden()
{
    ShellFixture f(3);
    StudyReview *review = open(f);
    QVERIFY(review->clock()->isRunning());
    // Firing the timer's timeout advances the clock by one tick, which is shown as 00:00:01.
    QVERIFY(QMetaObject::invokeMethod(review->clock()->timer(), "timeout"));
    QCOMPARE(text(f, "lblClock"), QStringLiteral("00:00:01"));
    click(f, "cmdEnd");
    // The clock keeps running after End: 1 + 3599 = 3600 ticks read 01:00:00 once the review is
    // reopened.
    for (int i = 0; i < 3599; ++i)
        review->clock()->tick();
    QVERIFY(review->clock()->isRunning());
    open(f);
    QCOMPARE(text(f, "lblClock"), QStringLiteral("01:00:00"));
}

void TestStudyReview::exhibitAndBack()
{
    ShellFixture f(3, {2});
    StudyReview *review = open(f);
    click(f, "Picture1"); // question 1 has none: nothing opens
    // No exhibit screen has even been created.
    QVERIFY(!f.screens().find(ScreenNames::QuestionExhibit));
    QVERIFY(f.isVisible(ScreenNames::StudyReview1));
    click(f, "cmdNextQ");
    click(f, "Picture1");
    QVERIFY(f.isVisible(ScreenNames::QuestionExhibit));
    QVERIFY(!f.isVisible(ScreenNames::StudyReview1));
    // Command1 on the exhibit returns to the review on the same question, and the main window
    // stays hidden.
    click(f, "Command1", ScreenNames::QuestionExhibit);
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::StudyReview1);
    QCOMPARE(review->reviewQuestionNumber(), 2);
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 2"));
    QVERIFY(!f.isVisible(ScreenNames::MainWindow));
}

void TestStudyReview::emptyKeyTable_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("note");
    QTest::addColumn<int>("messages");
    QTest::newRow("no rows") << "DELETE FROM IIS_Exam11" << "This exam has no questions." << 0;
    // An emptied key table shows a note and raises no message; a dropped table also raises one
    // message.
    QTest::newRow("no table") << "DROP TABLE IIS_Exam11" << "The questions of this exam could not be read." << 1;
}

void TestStudyReview::emptyKeyTable()
{
    QFETCH(QString, statement);
    QFETCH(QString, note);
    QFETCH(int, messages);
    ShellFixture f(3);
    QVERIFY(ViewsFixture::execute(f.bank(), statement));
    // This marker must survive, because no button on an empty review may overwrite the stored
    // exhibit path.
    f.values().ExhibitPath = QStringLiteral("kept");
    StudyReview *review = open(f);
    QCOMPARE(text(f, "text2(0)"), note);
    QCOMPARE(text(f, "LblRec_Count11"), QString());
    for (const char *button : {"cmdNextQ", "cmdPrevQ", "Picture1"}) {
        click(f, button);
        // With no records, the number stays 0 and none of these buttons leaves the review.
        QCOMPARE(review->reviewQuestionNumber(), 0);
        QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::StudyReview1);
    }
    QCOMPARE(f.values().ExhibitPath, QStringLiteral("kept"));
    QVERIFY(!f.screens().find(ScreenNames::QuestionExhibit));
    QCOMPARE(f.prompts().asked.size(), messages);
    // End still leads back to the main window, which is hidden while the review is open.
    click(f, "cmdEnd");
    QCOMPARE(f.screens().activeScreen()->name(), ScreenNames::MainWindow);
    QCOMPARE(review->reviewQuestionNumber(), 0);
}

void TestStudyReview::closeBoxThenReopenStartsAtOne()
{
    ShellFixture f(5);
    StudyReview *review = open(f);
    f.screens().show(ScreenNames::MainWindow); // keeps the run going once the review is closed
    f.screens().show(ScreenNames::StudyReview1);
    click(f, "cmdNextQ");
    click(f, "cmdNextQ");
    // This tick lets the "ClockDisplay" caption on reopening prove that a new clock started and
    // the old one did not carry over.
    review->clock()->tick();
    // Closing by the window's close box unloads the review instead of only hiding it.
    f.window(ScreenNames::StudyReview1)->close();
    QVERIFY(!review->isLoaded());
    // The run goes on because the main window was shown first.
    QVERIFY(!f.screens().hasEnded());

    open(f);
    // The view starts again on its first record; the number must say so.
    QCOMPARE(review->reviewQuestionNumber(), 1);
    QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("1"));
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 1"));
    click(f, "cmdNextQ");
    QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("2"));
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 2"));
    QCOMPARE(text(f, "lblClock"), QStringLiteral("ClockDisplay")); // a new load, a new clock
}

void TestStudyReview::questionGoneIsToldAndKept()
{
    ShellFixture f(4);
    StudyReview *review = open(f);
    // Question 2, ID 102, vanishes after opening, so the Next press that would read it fails.
    QVERIFY(ViewsFixture::execute(f.bank(), QStringLiteral("DELETE FROM IIS_Exam11 WHERE ID = 102")));
    click(f, "cmdNextQ");
    QCOMPARE(f.prompts().asked.size(), 1);
    QVERIFY(f.prompts().asked.first().text.startsWith(QStringLiteral("The question could not be read")));
    // After that failure and its one message, the review stays on question 1 with its texts
    // intact.
    QCOMPARE(review->reviewQuestionNumber(), 1);
    QCOMPARE(text(f, "LblRec_Count11"), QStringLiteral("1"));
    QCOMPARE(text(f, "text2(0)"), QStringLiteral("Exam 1 question 1"));
    QVERIFY(f.isVisible(ScreenNames::StudyReview1));
}

void TestStudyReview::editsNeverReachTheBank()
{
    ShellFixture f(3, {2});
    // The bank file's digest is taken before anything is touched, and it must be unchanged at the
    // end.
    const QByteArray before = ViewsFixture::digest(f.bank().path());
    open(f);
    QWidget *window = f.window(ScreenNames::StudyReview1);
    for (int k = 0; k < 3; ++k) {
        // ViewsFixture::pokeEverything runs on each of the first three questions and again after
        // reopening.
        ViewsFixture::pokeEverything(window);
        click(f, "cmdNextQ");
    }
    click(f, "cmdEnd");
    open(f);
    ViewsFixture::pokeEverything(window);
    click(f, "cmdNextQ");
    click(f, "cmdPrevQ");
    // Back on question 1, the boxes show its key, answer 1, whatever was poked before.
    const bool expected[4] = {true, false, false, false};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(f.control<QCheckBox>(ScreenNames::StudyReview1, QStringLiteral("Check%1").arg(k + 1))->isChecked(), expected[k]);
    QCOMPARE(text(f, "text2(1)"), QStringLiteral("Exam 1 question 1 answer 1"));
    QCOMPARE(ViewsFixture::digest(f.bank().path()), before);
}

void TestStudyReview::leavesTheExamNumberingAlone()
{
    ShellFixture f(4);
    open(f);
    click(f, "cmdNextQ");
    click(f, "cmdNextQ");
    click(f, "cmdEnd");
    // The exam screen starts its own count at 1, even though the review was left on question 3.
    f.values().ExamSelector = 1;
    f.screens().show(ScreenNames::ExamScreen1);
    QCOMPARE(text(f, "LblRec_Count", ScreenNames::ExamScreen1), QStringLiteral("1"));
}

QTEST_MAIN(TestStudyReview)
#include "tst_studyreview.moc"
