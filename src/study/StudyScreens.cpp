/*
 * Registers one study review screen per catalogued exam, each built on demand for its exam.
 */
#include "StudyScreens.h"

#include "StudyReview.h"

#include "app/screenkit/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

void registerStudyScreens(ScreenRegistry &screens)
{
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        screens.add(ExamScreenNames::of(exam.exam).studyReview,
                    [&exam](ScreenContext &c) { return std::make_unique<StudyReview>(exam, c); });
    }
}
