#include "ResultsScreens.h"

#include "MissedReview.h"
#include "ScoreSheet.h"

#include "app/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

void registerResultsScreens(ScreenRegistry &screens)
{
    screens.add(QStringLiteral("Form3"), [](ScreenContext &c) { return std::make_unique<ScoreSheet>(c); });
    for (const ExamEntry &exam : ExamCatalogue::all())
        screens.add(exam.missedReview, [&exam](ScreenContext &c) { return std::make_unique<MissedReview>(exam, c); });
}
