#include "AnswerView.h"

#include "ExamScreen.h"

#include "app/widgets/Look.h"
#include "app/screenkit/ProgramValues.h"
#include "app/screenkit/ScreenRegistry.h"

#include "bank/RecordView.h"

#include <QPushButton>

namespace {

// The first answer view has a caption of its own; the others are captioned with their name.
QString captionOf(const ExamEntry &exam)
{
    return exam.exam == 1 ? QStringLiteral("Review Answer") : ExamScreenNames::of(exam.exam).answerView.text();
}

} // namespace

AnswerView::AnswerView(const ExamEntry &exam, ScreenContext &context)
    : KeyRecordScreen(ExamScreenNames::of(exam.exam).answerView, exam,
                      {captionOf(exam), Look::LightGrey, ScreenNames::AnswerViewExhibit}, context)
{
}

QList<QWidget *> AnswerView::addButtons(QWidget *window)
{
    QPushButton *back = button(window, "cmdEnd", tr("&Return"), 7545);
    back->setFont(Look::sansSerif(12, exam().exam == 1));
    if (exam().exam == 1) {
        QPalette palette = back->palette();
        palette.setColor(QPalette::Button, MenuColour);
        back->setPalette(palette);
    }
    connect(back, &QPushButton::clicked, this, &AnswerView::returnToExam);
    return {back};
}

void AnswerView::activate()
{
    positionOnQuestion();
}

bool AnswerView::walkTo(int place)
{
    // From the first record, one step per place, without reading the records passed on the way.
    RecordView *view = recordView();
    return view->moveFirstThenNext(place - 1) && view->hasCurrent();
}

int AnswerView::openerPlace()
{
    // The question on its own exam screen: another exam running meanwhile moves nothing here.
    const auto *examScreen = screens().find<ExamScreen>(ExamScreenNames::of(exam().exam).examScreen);
    return examScreen && examScreen->isLoaded() ? examScreen->questionNumber() : values().AnswerViewPosition;
}

bool AnswerView::positionOnQuestion()
{
    if (!isLoaded())
        return false;
    const int place = openerPlace();
    RecordView *view = recordView();
    // Outside 1..N the walk could only fail; checking first leaves the view where it was.
    if (!view->isOpen() || place < 1 || place > view->recordCount() || !walkTo(place)) {
        returnToExam();
        return false;
    }
    showNumber(place);
    applyExhibitRule();
    return true;
}

void AnswerView::returnToExam()
{
    screens().show(ExamScreenNames::of(exam().exam).examScreen);
}

bool AnswerView::closeRequested()
{
    // Only a running exam would be left out of reach; once it has ended, or after its screen was
    // closed, the close box closes this window as any other.
    const auto *examScreen = screens().find<ExamScreen>(ExamScreenNames::of(exam().exam).examScreen);
    if (!examScreen || !examScreen->isLoaded() || examScreen->hasEnded())
        return true;
    returnToExam();
    return false;
}
