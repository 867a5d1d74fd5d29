#pragma once

#include "ShellFixture.h"

#include "app/screenkit/ScreenNames.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class ExamScreen;
struct ExamEntry;

// What a candidate does on the real screens, one step at a time, and what a test reads back.
namespace RunSteps {

inline const ScreenName MainWindow = ScreenNames::MainWindow;
inline const ScreenName Sheet = ScreenNames::ScoreSheet;
inline const ScreenName Viewer = ScreenNames::QuestionExhibit;

// The data tables name screens by their text; the program takes only its typed names.
ScreenName named(const QString &text);
void click(ShellFixture &f, ScreenName screen, const char *button);
void tick(ShellFixture &f, ScreenName screen, const char *box);
QString shown(ShellFixture &f, ScreenName screen, const QString &control);
// The screen in front; empty when none is.
QString front(ShellFixture &f);
bool isLoaded(ShellFixture &f, ScreenName screen);
const ExamEntry &entry(int exam);
// Starts exam n as the candidate does: back to the main window by the instructions dialog's
// Cancel if an exam has hidden it, the Exam menu, the name (the prompts' next answer), the
// splash's Next and OK.
ExamScreen *launch(ShellFixture &f, int exam);
void runOut(ExamScreen *exam);
// The candidate brings a window of the program forward by clicking it.
void bringForward(ShellFixture &f, ScreenName screen);
QStringList toldMessages(ShellFixture &f);
QStringList allTables();
QHash<QString, QVector<int>> snapshot(const FixtureBank &bank);

} // namespace RunSteps
