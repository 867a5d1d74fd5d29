#include "ProgramScreens.h"

#include "app/ShellScreens.h"
#include "exam/ExamScreens.h"
#include "history/HistoryStore.h"
#include "historyview/HistoryScreens.h"
#include "historyview/StoreAttemptSource.h"
#include "info/InfoScreens.h"
#include "results/ResultsScreens.h"
#include "study/StudyScreens.h"

void registerProgramScreens(ScreenRegistry &screens)
{
    registerShellScreens(screens);
    registerExamScreens(screens);
    registerResultsScreens(screens);
    registerStudyScreens(screens);
    registerInfoScreens(screens);
    // The user's own history file, looked up each time the window opens.
    registerHistoryScreens(screens, [] { return std::make_unique<StoreAttemptSource>(HistoryStore::defaultPath()); });
}
