// What the nine clocks cost while they run: the three exam countdowns and the count-up clocks of
// the three answer views and the three study reviews, all ticking at once for a while.
//   bench_clocks [seconds]     (default 60)
#include "BenchSupport.h"
#include "FixtureBank.h"
#include "ScriptedPrompts.h"

#include "ProgramScreens.h"
#include "app/widgets/Look.h"
#include "app/shell/Shell.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchSupport::useOffscreenFixtures();
    QApplication app(argc, argv);
    Look::installFontSubstitutes();
    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    FixtureBank bank(58);
    if (!bank.isValid())
        qFatal("%s", qPrintable(bank.error()));
    QDir::setCurrent(bank.folder());

    ScriptedPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    shell.start();
    for (int exam = 1; exam <= 3; ++exam) {
        shell.values().ExamSelector = exam;
        shell.screens().show(ExamScreenNames::of(exam).examScreen);
        shell.screens().show(ExamScreenNames::of(exam).answerView);
        shell.values().ExamSelector = exam * 11;
        shell.screens().show(ExamScreenNames::of(exam).studyReview);
    }
    // Let the start-up work settle before measuring.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    // exit(), not quit(): quit() first asks every window to close, and the screens handle closing.
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    app.exec();
    const double share = 100.0 * (cpuSeconds() - cpuBefore) / (wall.nsecsElapsed() / 1e9);
    BenchSupport::report(QStringLiteral("nine clocks running: CPU, % of one core"), share, QStringLiteral("%"), 0,
                         QStringLiteral("< 0.5 %"));
    BenchSupport::limitGoal(QStringLiteral("nine clocks running, CPU of one core"), share, QStringLiteral("%"), 0.5);
    return 0;
}
