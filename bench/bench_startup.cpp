// Start-up as the candidate sees it: from starting a program to its window "Quorvane" being mapped
// on the X server, measured from outside the program. Runs the program and the floor in turns.
//   bench_startup RUNS PROGRAM FLOOR_PROGRAM      (DISPLAY must name a running X server)
#include "BenchSupport.h"

#include <QString>
#include <QTextStream>
#include <QVector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

bool isProgramWindow(Display *display, Window window)
{
    char *name = nullptr;
    const bool match = XFetchName(display, window, &name) && name && std::strcmp(name, "Quorvane") == 0;
    if (name)
        XFree(name);
    return match;
}

// Milliseconds from the spawn to the map of the window named "Quorvane"; negative on failure.
double timeToMap(Display *display, const char *program)
{
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    char *argv[] = {const_cast<char *>(program), nullptr};
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return -1;
    double result = -1;
    while (result < 0) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
            break;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && isProgramWindow(display, event.xmap.window))
                result = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        if (result < 0)
            usleep(200);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XSync(display, True); // drop what the closing windows sent
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    if (argc != 4) {
        err << "usage: bench_startup RUNS PROGRAM FLOOR_PROGRAM" << Qt::endl;
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        err << "no X server: set DISPLAY" << Qt::endl;
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const int runs = QString::fromLocal8Bit(argv[1]).toInt();
    QVector<double> program, floor;
    timeToMap(display, argv[2]); // warm the file cache for both
    timeToMap(display, argv[3]);
    for (int i = 0; i < runs; ++i) {
        program << timeToMap(display, argv[2]);
        floor << timeToMap(display, argv[3]);
    }
    XCloseDisplay(display);
    if (program.contains(-1) || floor.contains(-1)) {
        err << "a window did not appear" << Qt::endl;
        return 1;
    }
    BenchSupport::report(QStringLiteral("start -> main window mapped, median"), BenchSupport::median(program),
                         QStringLiteral("ms"), BenchSupport::median(floor), QStringLiteral("<= 1.10x"));
    BenchSupport::ratioGoal(QStringLiteral("start -> main window mapped, to a bare window"), BenchSupport::median(program),
                            QStringLiteral("ms"), BenchSupport::median(floor), 1.10);
    return 0;
}
