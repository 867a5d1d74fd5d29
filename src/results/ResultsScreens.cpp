#include "ResultsScreens.h"

#include "app/PlaceholderScreen.h"
#include "app/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

void registerResultsScreens(ScreenRegistry &screens)
{
    PlaceholderScreen::add(screens, QStringLiteral("Form3"), QObject::tr("The score sheet"));
    for (const ExamEntry &exam : ExamCatalogue::all())
        PlaceholderScreen::add(screens, exam.missedReview, QObject::tr("The review of missed questions"));
}
