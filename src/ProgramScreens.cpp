#include "ProgramScreens.h"

#include "app/shell/ShellScreens.h"
#include "exam/ExamScreens.h"
#include "history/HistoryStore.h"
#include "historyview/HistoryScreens.h"
#include "historyview/StoreAttemptSource.h"
#include "info/InfoScreens.h"
#include "results/ResultsScreens.h"
#include "study/StudyScreens.h"

void registerProgramScreens(ScreenRegistry &screens, const QString &historyFile)
{
    registerShellScreens(screens);
    registerExamScreens(screens);
    registerResultsScreens(screens);
    registerStudyScreens(screens);
    registerInfoScreens(screens);
    // The history the run records into, opened each time the window opens.
    registerHistoryScreens(screens, [historyFile] {
        return std::make_unique<StoreAttemptSource>(historyFile.isEmpty() ? HistoryStore::defaultPath() : historyFile);
    });
}
