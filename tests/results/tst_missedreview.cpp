/*
 * Tests the missed-question review that CmdAnswers opens from the score sheet. It checks which
 * controls each review of exams 1 to 3 carries and that its boxes show the stored key and answer
 * marks. It also checks how Previous and Next stop at the first and last missed question while
 * showing the exhibit button, the screen when nothing was missed, and the way back to the score
 * sheet. openReview prepares a bank where only the chosen questions are wrong, takes the exam and
 * opens the review. Controls are looked up by name, since the names differ from exam to exam.
 */
#include "ResultsFixture.h"

#include "results/MissedReview.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace ResultsFixture;

namespace {

// Names of the key boxes for answers 1 to 4, used for every exam's review.
const char *const KeyBoxes[4] = {"Chk1", "chk2", "ch3", "Ch4"};

// Names of the boxes showing the candidate's ticks for answers 1 to 4. On exam 2 the Check names
// run backwards (answer 2 is Check3), so each box is looked up here rather than built from a
// pattern.
QStringList choiceBoxes(int exam)
{
    switch (exam) {
    case 1:
        return {"ChkYourChoice1", "ChkYourChoice2", "ChkYourChoice3", "ChkYourChoice4"};
    case 2:
        return {"ChkYourChoice1", "Check3", "Check2", "Check1"};
    default:
        return {"ChkYourChoice1", "Check1", "Check2", "Check3"};
    }
}

} // namespace

class TestMissedReview final : public QObject
{
    Q_OBJECT

private slots:
    void controlsOfEachInstance_data();
    void controlsOfEachInstance();
    void columnsShowTheStoredMarks_data();
    void columnsShowTheStoredMarks();
    void endsAndExhibitRule_data();
    void endsAndExhibitRule();
    void nothingToReview();
    void checkBoxesChangeNothing();
    void scoreReportAndBack();
    void exhibitButton();

private:
    // Exam n of a fixture of `questions`: every answer right but those of the missed questions,
    // which get the given ticks (all No when none are given); then the review is opened.
    static MissedReview *openReview(ShellFixture &f, int exam, const QMap<int, std::array<bool, 4>> &missed);
    // Each exam has its own review screen, found through that exam's entry in ExamScreenNames.
    static ScreenName review(int exam) { return ExamScreenNames::of(exam).missedReview; }
    static QString shownQuestion(ShellFixture &f, int exam);
    static void click(ShellFixture &f, int exam, const char *button);
};

MissedReview *TestMissedReview::openReview(ShellFixture &f, int exam, const QMap<int, std::array<bool, 4>> &missed)
{
    // Every answer first follows the key, then each missed question gets its ticks written at row
    // 100 + question. A failed step gives nullptr, which the tests check with QVERIFY. find cannot
    // be null below, since answerAllBut would already have failed.
    if (!answerAllBut(f.bank(), exam, 0))
        return nullptr;
    const QString table = ExamCatalogue::find(exam)->responseTable;
    for (auto it = missed.cbegin(); it != missed.cend(); ++it) {
        if (!f.bank().setMarks(table, 100 + it.key(), it.value()))
            return nullptr;
    }
    takeExam(f, exam);
    f.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdAnswers"))->click();
    return f.screens().find<MissedReview>(review(exam));
}

QString TestMissedReview::shownQuestion(ShellFixture &f, int exam)
{
    // Text1 holds the question text, which the fixture writes as "Exam n question q", so it names
    // the question shown.
    return f.control<QPlainTextEdit>(review(exam), QStringLiteral("Text1"))->toPlainText();
}

void TestMissedReview::click(ShellFixture &f, int exam, const char *button)
{
    f.control<QPushButton>(review(exam), QString::fromLatin1(button))->click();
}

void TestMissedReview::controlsOfEachInstance_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<QString>("choiceCaptionName");
    QTest::addColumn<QString>("choiceCaption");
    QTest::addColumn<QString>("explanationCaptionName");
    QTest::newRow("exam 1") << 1 << QStringLiteral("LblYourChoice") << QStringLiteral("Your Choice(s):") << QStringLiteral("Label2");
    QTest::newRow("exam 2") << 2 << QStringLiteral("Label2") << QStringLiteral("Your Choice") << QStringLiteral("Label3");
    QTest::newRow("exam 3") << 3 << QStringLiteral("Label2") << QStringLiteral("Your Choice") << QStringLiteral("Label3");
}

void TestMissedReview::controlsOfEachInstance()
{
    QFETCH(int, exam);
    QFETCH(QString, choiceCaptionName);
    ShellFixture f(4);
    // Only question 2 is missed, so the review opens on it.
    QVERIFY(openReview(f, exam, {{2, {false, false, false, false}}}));
    const ScreenName s = review(exam);
    QVERIFY(f.isVisible(s));
    QVERIFY(!f.isVisible(ScreenNames::ScoreSheet));
    // Opening the review records the exam reviewed in AnswersReviewSelector.
    QCOMPARE(f.values().AnswersReviewSelector, exam);
    QCOMPARE(f.window(s)->windowTitle(), QStringLiteral("Correct Answers"));

    QCOMPARE(f.control<QLabel>(s, QStringLiteral("lblAnsEspl"))->text(), QStringLiteral("Correct Answers With Explanations"));
    // Exam 1 names its choice caption LblYourChoice, while exams 2 and 3 name it Label2; the data
    // row gives both the name and the text.
    auto *choiceCaption = f.control<QLabel>(s, choiceCaptionName);
    QVERIFY(choiceCaption);
    QTEST(choiceCaption->text(), "choiceCaption");
    QCOMPARE(choiceCaption->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QFETCH(QString, explanationCaptionName);
    QCOMPARE(f.control<QLabel>(s, explanationCaptionName)->text(), QStringLiteral("Explanation:"));
    auto *keyCaption = f.findControl<QLabel>(s, QStringLiteral("LblCorrect"));
    // Only exam 1 has a separate caption over the key column.
    QCOMPARE(keyCaption != nullptr, exam == 1);
    if (keyCaption)
        QCOMPARE(keyCaption->text(), QStringLiteral("Correct Choice(s):"));

    for (const char *box : {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"}) {
        auto *edit = f.control<QPlainTextEdit>(s, QString::fromLatin1(box));
        QVERIFY2(edit && edit->isReadOnly(), box);
        QCOMPARE(edit->font().pointSizeF(), 9.75);
    }
    const QList<QPair<const char *, const char *>> buttons = {
        {"Picture1", "E x h i b i t"}, {"cmdPrevQ", "&Previous Question"}, {"cmdNextQ", "&Next Question"},
        {"cmdPrintQ", "&Print Question"}, {"cmdScoreRep", "&Score Report"}};
    for (const auto &[name, caption] : buttons)
        QCOMPARE(f.control<QPushButton>(s, QString::fromLatin1(name))->text(), QString::fromLatin1(caption));
    QVERIFY(!f.control<QPushButton>(s, QStringLiteral("Picture1"))->isVisible()); // question 2 has no exhibit
}

void TestMissedReview::columnsShowTheStoredMarks_data()
{
    QTest::addColumn<int>("exam");
    QTest::newRow("exam 1") << 1;
    QTest::newRow("exam 2") << 2;
    QTest::newRow("exam 3") << 3;
}

void TestMissedReview::columnsShowTheStoredMarks()
{
    QFETCH(int, exam);
    ShellFixture f(8);
    // Three missed questions with different tick patterns, so a mark shown from the wrong row or
    // column would not match.
    const QMap<int, std::array<bool, 4>> missed = {
        {2, {true, true, false, false}}, {5, {false, false, true, true}}, {8, {true, false, true, true}}};
    QVERIFY(openReview(f, exam, missed));
    const ExamEntry &entry = *ExamCatalogue::find(exam);
    const QVector<int> key = marks(f.bank(), entry.keyTable);
    const QVector<int> ticks = marks(f.bank(), entry.responseTable);
    const QStringList choices = choiceBoxes(exam);
    const ScreenName s = review(exam);

    // QMap keys come in ascending order (2, 5, 8), the order Next walks through the missed
    // questions.
    for (int question : missed.keys()) {
        QCOMPARE(shownQuestion(f, exam), QStringLiteral("Exam %1 question %2").arg(exam).arg(question));
        QCOMPARE(f.control<QPlainTextEdit>(s, QStringLiteral("Text3"))->toPlainText(),
                 QStringLiteral("Exam %1 question %2 answer 2").arg(exam).arg(question));
        QCOMPARE(f.control<QPlainTextEdit>(s, QStringLiteral("Text6"))->toPlainText(),
                 QStringLiteral("Explanation %1.%2").arg(exam).arg(question));
        bool differs = false;
        for (int k = 0; k < 4; ++k) {
            const bool keyMark = f.control<QCheckBox>(s, QString::fromLatin1(KeyBoxes[k]))->isChecked();
            const bool tick = f.control<QCheckBox>(s, choices.at(k))->isChecked();
            // For question 5, answer 3 (k = 2), the mark sits at (5 - 1) * 4 + 2 = 18 in both
            // snapshots.
            QCOMPARE(int(keyMark), key.at((question - 1) * 4 + k));
            QCOMPARE(int(tick), ticks.at((question - 1) * 4 + k));
            differs = differs || keyMark != tick;
        }
        // A missed question must differ from the key in at least one box.
        QVERIFY(differs);
        click(f, exam, "cmdNextQ");
    }
}

void TestMissedReview::endsAndExhibitRule_data()
{
    // Steps: P or N, then the question shown after it and whether the exhibit button shows.
    QTest::addColumn<QList<int>>("missed");
    QTest::addColumn<QStringList>("steps");
    // With a single missed question, Next and Previous both stay on it.
    QTest::newRow("one missed, with exhibit") << QList<int>{3} << QStringList{"N3+", "P3+", "N3+"};
    QTest::newRow("one missed, without exhibit") << QList<int>{4} << QStringList{"N4-", "P4-"};
    // Starting on 2, Previous stays on 2. The walk then goes forward, where Next stays on 7. Going
    // back, Previous again stops on 2.
    QTest::newRow("several missed")
        << QList<int>{2, 3, 5, 7} << QStringList{"P2-", "N3+", "N5-", "N7+", "N7+", "P5-", "P3+", "P2-", "P2-"};
}

void TestMissedReview::endsAndExhibitRule()
{
    QFETCH(QList<int>, missed);
    QFETCH(QStringList, steps);
    // Eight questions with exhibits on 3 and 7, the questions marked "+" in the steps.
    ShellFixture f(8, {3, 7});
    QMap<int, std::array<bool, 4>> ticks;
    for (int q : missed)
        ticks.insert(q, {false, false, false, false});
    QVERIFY(openReview(f, 1, ticks));
    auto *exhibit = f.control<QPushButton>(ScreenNames::MissedReview1, QStringLiteral("Picture1"));
    // First shown: the first missed question, the button following its exhibit from the start.
    QCOMPARE(shownQuestion(f, 1), QStringLiteral("Exam 1 question %1").arg(missed.first()));
    QCOMPARE(exhibit->isVisible(), missed.first() == 3);

    for (const QString &step : steps) {
        click(f, 1, step.startsWith(u'N') ? "cmdNextQ" : "cmdPrevQ");
        // mid(1, size - 2) drops the button letter and the sign, so "N7+" gives 7.
        const int question = step.mid(1, step.size() - 2).toInt();
        const bool shown = step.endsWith(u'+');
        QCOMPARE(shownQuestion(f, 1), QStringLiteral("Exam 1 question %1").arg(question));
        QCOMPARE(exhibit->isVisible(), shown);
        // ExhibitPath names the question's exhibit while the button shows and is empty otherwise.
        QCOMPARE(f.values().ExhibitPath, shown ? QStringLiteral("exhibits/e1q%1.png").arg(question) : QString());
    }
}

void TestMissedReview::nothingToReview()
{
    // Four questions, an exhibit on question 1, and nothing missed.
    ShellFixture f(4, {1});
    MissedReview *screen = openReview(f, 1, {});
    QVERIFY(screen);
    QCOMPARE(f.control<QLabel>(ScreenNames::ScoreSheet, QStringLiteral("lblScoreObtained"))->text(),
             QStringLiteral("1000/1000"));
    const ScreenName s = review(1);
    QVERIFY(f.isVisible(s));
    auto *nothing = f.control<QLabel>(s, QStringLiteral("lblNothing"));
    QVERIFY(nothing->isVisible());
    QCOMPARE(nothing->text(), QStringLiteral("You missed no question, so there is nothing to review."));
    QVERIFY(!f.control<QPlainTextEdit>(s, QStringLiteral("Text1"))->isVisible());
    QVERIFY(!f.control<QPushButton>(s, QStringLiteral("Picture1"))->isVisible());

    // A value is set first, so that finding it unchanged shows the three calls below did nothing.
    // They are made on the screen object itself, as their buttons are hidden.
    f.values().ExhibitPath = QStringLiteral("left.png");
    screen->nextQuestion();
    screen->previousQuestion();
    screen->showExhibit();
    QCOMPARE(f.values().ExhibitPath, QStringLiteral("left.png"));
    QVERIFY(!f.screens().find(ScreenNames::QuestionExhibit));
    QVERIFY(f.isVisible(s));
    QVERIFY(f.prompts().asked.isEmpty());
    click(f, 1, "cmdScoreRep");
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
}

void TestMissedReview::checkBoxesChangeNothing()
{
    ShellFixture f(6);
    // The test treats IIS_Exam11 and IIS_Exam1 as exam 1's key and answer tables.
    QVERIFY(openReview(f, 1, {{2, {true, true, false, false}}, {5, {false, false, false, true}}}));
    const QVector<int> keyBefore = marks(f.bank(), QStringLiteral("IIS_Exam11"));
    const QVector<int> ticksBefore = marks(f.bank(), QStringLiteral("IIS_Exam1"));
    const ScreenName s = review(1);
    QList<QCheckBox *> boxes;
    // Eight boxes: the key box and the choice box for each answer in turn.
    for (int k = 0; k < 4; ++k)
        boxes << f.control<QCheckBox>(s, QString::fromLatin1(KeyBoxes[k])) << f.control<QCheckBox>(s, choiceBoxes(1).at(k));
    QList<bool> shown;
    for (QCheckBox *box : boxes)
        shown << box->isChecked();

    for (QCheckBox *box : boxes)
        QTest::mouseClick(box, Qt::LeftButton);
    for (int b = 0; b < boxes.size(); ++b)
        QCOMPARE(boxes.at(b)->isChecked(), shown.at(b));

    // Even boxes changed from code are only shown: the view writes nothing and shows the marks again.
    for (QCheckBox *box : boxes)
        box->setChecked(!box->isChecked());
    // Leaving question 2 and coming back makes the screen show the stored marks again.
    click(f, 1, "cmdNextQ");
    click(f, 1, "cmdPrevQ");
    for (int b = 0; b < boxes.size(); ++b)
        QCOMPARE(boxes.at(b)->isChecked(), shown.at(b));
    QCOMPARE(marks(f.bank(), QStringLiteral("IIS_Exam11")), keyBefore);
    QCOMPARE(marks(f.bank(), QStringLiteral("IIS_Exam1")), ticksBefore);
}

void TestMissedReview::scoreReportAndBack()
{
    ShellFixture f(8);
    // An empty array is all false, so these questions are missed with no tick.
    QVERIFY(openReview(f, 2, {{2, {}}, {5, {}}, {8, {}}}));
    click(f, 2, "cmdNextQ");
    QCOMPARE(shownQuestion(f, 2), QStringLiteral("Exam 2 question 5"));
    click(f, 2, "cmdScoreRep");
    QVERIFY(!f.isVisible(review(2)));
    QVERIFY(f.isVisible(ScreenNames::ScoreSheet));
    f.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdAnswers"))->click();
    QVERIFY(f.isVisible(review(2)));
    // Back from the score sheet, the review keeps its place on question 5 rather than starting
    // over.
    QCOMPARE(shownQuestion(f, 2), QStringLiteral("Exam 2 question 5"));
}

void TestMissedReview::exhibitButton()
{
    ShellFixture f(4, {3});
    // Questions 2 and 3 are missed and only 3 has an exhibit, so the review starts on a question
    // without one.
    QVERIFY(openReview(f, 1, {{2, {}}, {3, {}}}));
    // Question 2 has no exhibit: no button, and pressed all the same it opens nothing.
    QVERIFY(!f.control<QPushButton>(review(1), QStringLiteral("Picture1"))->isVisible());
    click(f, 1, "Picture1");
    QVERIFY(f.isVisible(review(1)));
    QVERIFY(!f.screens().find(ScreenNames::QuestionExhibit));
    QCOMPARE(f.values().ExhibitPath, QString());

    click(f, 1, "cmdNextQ");
    click(f, 1, "Picture1");
    QCOMPARE(f.values().ExhibitPath, QStringLiteral("exhibits/e1q3.png"));
    // The exhibit screen takes the place of the review.
    QVERIFY(f.isVisible(ScreenNames::QuestionExhibit));
    QVERIFY(!f.isVisible(review(1)));
}

QTEST_MAIN(TestMissedReview)
#include "tst_missedreview.moc"
