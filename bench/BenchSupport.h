#pragma once

#include <QString>
#include <QVector>

class QMenu;
class QWidget;

// Figures shared by the benchmark programs: sample statistics, the floor ratio and waiting until a
// window has really been painted.
namespace BenchSupport {

// Before the application is made: offscreen windows unless a platform is named, and the fixture
// banks' own password unless one is given.
void useOffscreenFixtures();

double median(QVector<double> samples);
double percentile(QVector<double> samples, double p);
// "NAME  value unit  (floor F unit, ratio R x, goal G)" on stdout.
void report(const QString &name, double value, const QString &unit, double floor = 0, const QString &goal = {});
// One row of the table that bench/run.sh prints at the end ("TABLE" lines on stdout): the figure,
// its floor and their ratio, the goal and whether it is met. A goal of at most `most` times the
// floor, or of at most `most` in the figure's own unit; a figure without a goal says so.
void ratioGoal(const QString &name, double value, const QString &unit, double floor, double most);
void limitGoal(const QString &name, double value, const QString &unit, double most);
void figureOnly(const QString &name, double value, const QString &unit, double floor = 0);
// The floor of the screens that open the bank: a new connection to the bank at `bankPath` keyed
// with the password, the key derived afresh as the first open of a run does, and one select.
double keyedOpenMs(const QString &bankPath);
// Opens `window`'s File menu and lets half a second pass over it, as a candidate reads it (and as
// the menu starts the bank's key on a thread of its own); the menu is returned open.
QMenu *openFileMenuAndRead(QWidget *window);
// Runs the event loop until the window has received a paint event (at most two seconds).
bool waitPainted(QWidget *window);
// Runs the event loop until the widget is painted again of its own accord, as after a change to
// what it shows (at most two seconds); nothing else is asked to repaint.
bool waitRepainted(QWidget *widget);
// Peak resident memory of this process so far, in MiB (VmHWM).
double peakMemoryMiB();
// Resident memory of this process in KiB, now (VmRSS) and at its peak since the last reset
// (VmHWM); -1 where the system does not tell.
qint64 residentKiB();
qint64 peakResidentKiB();
// Starts the peak over from the memory resident now.
void resetPeakMemory();

} // namespace BenchSupport
