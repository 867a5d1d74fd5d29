/*
 * Walks the exam catalogue three times, testing the two selector values held in the shared program
 * values. Each match is shown through the screen registry and counted. The order of the passes
 * fixes the order in which the screens are shown.
 */
#include "ExhibitReturn.h"

#include "app/ProgramValues.h"
#include "app/ScreenContext.h"
#include "app/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

int routeExhibitReturn(ScreenContext &context, bool fromAnswerView)
{
    const ProgramValues &values = context.values;
    int shown = 0;
    const auto show = [&](ScreenName screen) {
        context.screens.show(screen);
        ++shown;
    };
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        const ExamScreenNames &names = ExamScreenNames::of(exam.exam);
        if (values.ExamSelector == exam.exam)
            show(fromAnswerView ? names.answerView : names.examScreen);
    }
    // A match here comes on top of any match in the first pass, because no pass stops at the first
    // screen shown.
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        if (values.ExamSelector == exam.studySelector)
            show(ExamScreenNames::of(exam.exam).studyReview);
    }
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        if (values.AnswersReviewSelector == exam.exam)
            show(ExamScreenNames::of(exam.exam).missedReview);
    }
    return shown;
}
