/*
 * Drives the running shell through every screen in the order a candidate reaches them, handing
 * each shown window to the caller's `visit`. `visitShown` opens one screen, fails the test if its
 * window is missing or hidden, and otherwise calls `visit`. `tourEveryScreen` sets the fixture
 * values each screen reads (the selected exam, the exhibit path) before showing it. It hides
 * screens once they have been visited so that the next one comes up in front.
 */
#include "ScreenTour.h"

#include "exam/ExamScreen.h"

#include <QPushButton>

namespace {

// On failure `QTest::qFail` records the error and `visit` is skipped, but the tour goes on to the
// next screen.
void visitShown(ShellFixture &fixture, ScreenName screen, const std::function<void(ScreenName, QWidget *)> &visit)
{
    fixture.screens().show(screen);
    QWidget *window = fixture.window(screen);
    if (!window || !window->isVisible()) {
        QTest::qFail(qPrintable(QStringLiteral("%1 did not open").arg(screen.text())), __FILE__, __LINE__);
        return;
    }
    visit(screen, window);
}

} // namespace

void tourEveryScreen(ShellFixture &fixture, const std::function<void(ScreenName, QWidget *)> &visit)
{
    fixture.shell().start();
    visitShown(fixture, ScreenNames::MainWindow, visit);
    fixture.values().ExamSelector = 1;
    visitShown(fixture, ScreenNames::Splash, visit);
    visitShown(fixture, ScreenNames::Instructions, visit);
    // Both are hidden so that the exam screens that follow are not opened behind them.
    fixture.screens().hide(ScreenNames::Splash);
    fixture.screens().hide(ScreenNames::Instructions);

    // Each exam is selected before its screen and answer view are shown; only the answer view is
    // hidden afterwards.
    for (int exam = 1; exam <= 3; ++exam) {
        const ExamScreenNames names = ExamScreenNames::of(exam);
        fixture.values().ExamSelector = exam;
        visitShown(fixture, names.examScreen, visit);
        visitShown(fixture, names.answerView, visit);
        fixture.screens().hide(names.answerView);
    }
    // Question 3 has an exhibit.
    auto *exam = fixture.screens().find<ExamScreen>(ScreenNames::ExamScreen1);
    // Two steps move exam 1 from question 1 to question 3, the one that has an exhibit.
    exam->nextQuestion();
    exam->nextQuestion();
    fixture.values().ExhibitPath = QStringLiteral("exhibits/e1q3.png");
    visitShown(fixture, ScreenNames::QuestionExhibit, visit);
    fixture.screens().hide(ScreenNames::QuestionExhibit);
    visitShown(fixture, ScreenNames::AnswerViewExhibit, visit);
    fixture.screens().hide(ScreenNames::AnswerViewExhibit);

    // The exam loop left exam 3 selected, so exam 1 is selected again and its screen is brought
    // back before it is ended.
    fixture.values().ExamSelector = 1;
    fixture.screens().show(ScreenNames::ExamScreen1);
    exam->endExam();
    visitShown(fixture, ScreenNames::ScoreSheet, visit);
    // The score sheet's `CmdAnswers` button is what opens the missed-answer review.
    fixture.control<QPushButton>(ScreenNames::ScoreSheet, QStringLiteral("CmdAnswers"))->click();
    visitShown(fixture, ScreenNames::MissedReview1, visit);
    fixture.screens().hide(ScreenNames::MissedReview1);

    visitShown(fixture, ScreenNames::StudyReview1, visit);
    fixture.screens().hide(ScreenNames::StudyReview1);
    for (ScreenName help : {ScreenNames::HelpNavigation, ScreenNames::HelpCertification, ScreenNames::HelpReadMe,
                            ScreenNames::HelpOrdering, ScreenNames::About}) {
        visitShown(fixture, help, visit);
        fixture.screens().hide(help);
    }
}
