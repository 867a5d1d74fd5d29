#include "ExhibitReturn.h"

#include "app/ProgramValues.h"
#include "app/ScreenContext.h"
#include "app/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

void routeExhibitReturn(ScreenContext &context, bool fromAnswerView)
{
    const ProgramValues &values = context.values;
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        if (values.ExamSelector == exam.exam)
            context.screens.show(fromAnswerView ? exam.answerView : exam.examScreen);
    }
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        if (values.ExamSelector == exam.studySelector)
            context.screens.show(exam.studyReview);
    }
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        if (values.AnswersReviewSelector == exam.exam)
            context.screens.show(exam.missedReview);
    }
}
