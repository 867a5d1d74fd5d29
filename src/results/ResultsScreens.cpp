/*
 * Registers the score sheet and one missed-question review for each catalogue exam, each as a
 * factory that is given the screen context.
 */
#include "ResultsScreens.h"

#include "MissedReview.h"
#include "ScoreSheet.h"

#include "app/screenkit/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

void registerResultsScreens(ScreenRegistry &screens)
{
    screens.add(ScreenNames::ScoreSheet, [](ScreenContext &c) { return std::make_unique<ScoreSheet>(c); });
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        // The factory keeps a reference to the catalogue entry, so the catalogue's entries must
        // stay in place for the whole run.
        screens.add(ExamScreenNames::of(exam.exam).missedReview,
                    [&exam](ScreenContext &c) { return std::make_unique<MissedReview>(exam, c); });
    }
}
