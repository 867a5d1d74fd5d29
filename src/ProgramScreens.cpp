#include "ProgramScreens.h"

#include "app/ShellScreens.h"
#include "exam/ExamScreens.h"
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
}
