#include "StudyReview.h"

#include "app/screenkit/AppVersion.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/screenkit/UserPrompts.h"

#include "bank/RecordView.h"

#include <QPushButton>

StudyReview::StudyReview(const ExamEntry &exam, ScreenContext &context)
    : KeyRecordScreen(ExamScreenNames::of(exam.exam).studyReview, exam,
                      {QStringLiteral("Review - Exam #%1").arg(exam.exam), MenuColour, ScreenNames::QuestionExhibit}, context)
{
}

QList<QWidget *> StudyReview::addButtons(QWidget *window)
{
    QPushButton *previous = button(window, "cmdPrevQ", tr("&Previous Question"), 5040);
    QPushButton *next = button(window, "cmdNextQ", tr("&Next Question"), 5640);
    QPushButton *end = button(window, "cmdEnd", tr("&End"), 6240);
    connect(previous, &QPushButton::clicked, this, &StudyReview::previousQuestion);
    connect(next, &QPushButton::clicked, this, &StudyReview::nextQuestion);
    connect(end, &QPushButton::clicked, this, &StudyReview::end);
    return {next, previous, end};
}

void StudyReview::load()
{
    KeyRecordScreen::load();
    // The number follows the view, which a load puts on its first record: also after the close
    // box unloaded the screen on a later question.
    const bool any = recordView()->hasCurrent();
    setNumber(any ? 1 : 0);
    if (!any) {
        showNote(recordView()->isOpen() ? tr("This exam has no questions.")
                                        : tr("The questions of this exam could not be read."));
    }
}

void StudyReview::setNumber(int number)
{
    m_reviewQuestionNumber = number;
    showNumber(number);
}

void StudyReview::nextQuestion()
{
    step(QuestionStep::Direction::Next);
}

void StudyReview::previousQuestion()
{
    step(QuestionStep::Direction::Previous);
}

void StudyReview::step(QuestionStep::Direction direction)
{
    RecordView *view = recordView();
    if (!QuestionStep::step(*view, direction, [this](int) { tellUnread(); }))
        return;
    setNumber(view->position() + 1);
    applyExhibitRule();
}

void StudyReview::end()
{
    RecordView *view = recordView();
    if (view->hasCurrent()) {
        if (view->moveFirst())
            setNumber(1);
        else
            tellUnread();
        // Reopened, the screen shows this question: its exhibit button must already fit it.
        applyExhibitRule();
    }
    // With no questions at all, End still leads back: the main window is hidden meanwhile.
    screens().show(ScreenNames::MainWindow);
    screens().hide(name());
}

void StudyReview::tellUnread()
{
    prompts().tell(window(), AppVersion::title(), QuestionStep::unreadable(*recordView()), UserPrompts::Icon::Warning);
}
