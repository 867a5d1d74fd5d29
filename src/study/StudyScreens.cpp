#include "StudyScreens.h"

#include "app/PlaceholderScreen.h"
#include "app/ScreenRegistry.h"

#include "bank/ExamCatalogue.h"

void registerStudyScreens(ScreenRegistry &screens)
{
    for (const ExamEntry &exam : ExamCatalogue::all()) {
        PlaceholderScreen::add(screens, exam.studyReview, QObject::tr("The study review of exam %1").arg(exam.exam),
                               PlaceholderScreen::backToMain(exam.studyReview));
    }
}
