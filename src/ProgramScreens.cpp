/*
 * Registers the screens of every subsystem with one registry in a fixed order: shell, exam,
 * results, study, info, and last the history window. The history window goes through whichever
 * registration function the caller passes. The default function hands the history file to the
 * history module.
 */
#include "ProgramScreens.h"

#include "app/shell/ShellScreens.h"
#include "exam/ExamScreens.h"
#include "historyview/HistoryModule.h"
#include "info/InfoScreens.h"
#include "results/ResultsScreens.h"
#include "study/StudyScreens.h"

void registerHistoryFromModule(ScreenRegistry &screens, const QString &historyFile)
{
    HistoryModule::registerScreen(screens, historyFile);
}

void registerProgramScreens(ScreenRegistry &screens, const QString &historyFile, HistoryRegistration history)
{
    registerShellScreens(screens);
    registerExamScreens(screens);
    registerResultsScreens(screens);
    registerStudyScreens(screens);
    registerInfoScreens(screens);
    history(screens, historyFile);
}
