// Start-up as the candidate sees it, measured from outside the program: from starting a program
// until its window "Quorvane" is there. Two settings, each on a private X server of its own: a bare
// Xvfb, where the window is there once it is mapped, and Xvfb with openbox, as on a desktop, where
// it is there once the window manager lists it in _NET_CLIENT_LIST. The program and the floor start
// in turns, with a private home folder (a new user's: no remembered zoom, no openbox settings).
//   bench_startup RUNS PROGRAM FLOOR_PROGRAM
//   bench_startup --trace PROGRAM [bare]   (one start, under openbox unless bare: the X events on
//                                           the way, in ms from the start)
#include "BenchSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window may be gone by the time it is asked about (a closing program's): not a failure here.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// The environment of every process started here: this one's, with the X server and the home
// folder replaced.
class Environment final
{
public:
    explicit Environment(const QString &home)
    {
        const QByteArray h = QFile::encodeName(home);
        QDir(home).mkpath(QStringLiteral("config"));
        QDir(home).mkpath(QStringLiteral("cache"));
        QDir(home).mkpath(QStringLiteral("data"));
        QDir(home).mkpath(QStringLiteral("runtime"));
        ::chmod(QFile::encodeName(home + QStringLiteral("/runtime")).constData(), 0700);
        m_own = {"HOME=" + h, "XDG_CONFIG_HOME=" + h + "/config", "XDG_CACHE_HOME=" + h + "/cache",
                 "XDG_DATA_HOME=" + h + "/data", "XDG_RUNTIME_DIR=" + h + "/runtime", "QT_QPA_PLATFORM=xcb"};
    }

    void setDisplay(const QByteArray &display) { m_display = "DISPLAY=" + display; }

    // Valid until the next call.
    char **pointers()
    {
        static const char *const replaced[] = {"HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_DATA_HOME=",
                                               "XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM=", "DISPLAY=",
                                               "DESKTOP_STARTUP_ID=", "WAYLAND_DISPLAY="};
        m_pointers.clear();
        for (char **e = environ; *e; ++e) {
            bool keep = true;
            for (const char *name : replaced)
                keep = keep && std::strncmp(*e, name, std::strlen(name)) != 0;
            if (keep)
                m_pointers << *e;
        }
        for (QByteArray &own : m_own)
            m_pointers << own.data();
        if (!m_display.isEmpty())
            m_pointers << m_display.data();
        m_pointers << nullptr;
        return m_pointers.data();
    }

private:
    QVector<QByteArray> m_own;
    QByteArray m_display;
    QVector<char *> m_pointers;
};

pid_t spawn(const QVector<QByteArray> &arguments, Environment &environment, const posix_spawn_file_actions_t *actions = nullptr)
{
    QVector<char *> argv;
    for (const QByteArray &a : arguments)
        argv << const_cast<char *>(a.constData());
    argv << nullptr;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv.first(), actions, nullptr, argv.data(), environment.pointers()) != 0)
        return -1;
    return pid;
}

// Ends a process; returns the CPU it used in its life, in ms. A program under test is killed outright,
// so that neither its orderly exit nor what the X server and the window manager do about it counts.
double stop(pid_t pid, int signal = SIGTERM)
{
    if (pid <= 0)
        return 0;
    kill(pid, signal);
    rusage usage{};
    wait4(pid, nullptr, 0, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The CPU a running process has used so far, in ms (clock ticks of 10 ms: sum over many starts).
double cpuSoFar(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000.0 / sysconf(_SC_CLK_TCK);
}

// What a server started here does with its output: its notes (openbox misses the Debian menu it
// names) say nothing about the figures, and a server that does not start is reported as such.
class QuietOutput final
{
public:
    QuietOutput()
    {
        posix_spawn_file_actions_init(&m_actions);
        posix_spawn_file_actions_addopen(&m_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&m_actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    ~QuietOutput() { posix_spawn_file_actions_destroy(&m_actions); }
    QuietOutput(const QuietOutput &) = delete;
    QuietOutput &operator=(const QuietOutput &) = delete;

    void close(int fd) { posix_spawn_file_actions_addclose(&m_actions, fd); }
    const posix_spawn_file_actions_t *actions() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// A private X server, with openbox on it where asked; both end with the object.
class PrivateDesktop final
{
public:
    PrivateDesktop(Environment &environment, bool windowManager)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        QuietOutput server;
        server.close(ends[0]);
        m_server = spawn({"Xvfb", "-displayfd", QByteArray::number(ends[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                         environment, server.actions());
        ::close(ends[1]);
        const QByteArray number = m_server > 0 ? readLine(ends[0], 10000) : QByteArray();
        ::close(ends[0]);
        if (number.isEmpty())
            return;
        m_name = ':' + number;
        environment.setDisplay(m_name);
        m_display = XOpenDisplay(m_name.constData());
        if (!m_display)
            return;
        if (windowManager) {
            const QuietOutput manager;
            m_windowManager = spawn({"openbox", "--sm-disable"}, environment, manager.actions());
            if (m_windowManager < 0 || !waitForWindowManager())
                return;
        }
        m_ready = true;
    }

    ~PrivateDesktop()
    {
        if (m_display)
            XCloseDisplay(m_display);
        stop(m_windowManager);
        stop(m_server);
    }

    PrivateDesktop(const PrivateDesktop &) = delete;
    PrivateDesktop &operator=(const PrivateDesktop &) = delete;

    bool isReady() const { return m_ready; }
    Display *display() const { return m_display; }
    // The CPU that the X server and the window manager have used so far, in ms.
    double serverCpu() const { return cpuSoFar(m_server); }
    double windowManagerCpu() const { return m_windowManager > 0 ? cpuSoFar(m_windowManager) : 0; }

private:
    static QByteArray readLine(int fd, int timeoutMs)
    {
        QByteArray line;
        pollfd p{fd, POLLIN, 0};
        while (!line.endsWith('\n') && poll(&p, 1, timeoutMs) > 0) {
            char c = 0;
            if (::read(fd, &c, 1) != 1)
                break;
            line += c;
        }
        return line.trimmed();
    }

    // Openbox is ready once it names itself on the root window.
    bool waitForWindowManager()
    {
        const Atom check = XInternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", False);
        const auto start = Clock::now();
        while (msSince(start) < 10000) {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char *data = nullptr;
            const bool named = XGetWindowProperty(m_display, DefaultRootWindow(m_display), check, 0, 1, False, XA_WINDOW, &type,
                                                  &format, &count, &after, &data) == Success
                               && type == XA_WINDOW && count == 1;
            if (data)
                XFree(data);
            if (named)
                return true;
            usleep(20000);
        }
        return false;
    }

    QByteArray m_name;
    pid_t m_server = -1;
    pid_t m_windowManager = -1;
    Display *m_display = nullptr;
    bool m_ready = false;
};

bool isProgramWindow(Display *display, Window window)
{
    char *name = nullptr;
    const bool match = XFetchName(display, window, &name) && name && std::strcmp(name, "Quorvane") == 0;
    if (name)
        XFree(name);
    return match;
}

// Whether the window manager lists a window named "Quorvane".
bool listsProgramWindow(Display *display)
{
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) == Success && type == XA_WINDOW && format == 32) {
        const auto *windows = reinterpret_cast<const unsigned long *>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = isProgramWindow(display, windows[i]);
    }
    if (data)
        XFree(data);
    return found;
}

// Runs the event queue until `done` says so or `seconds` pass; false on the timeout.
bool waitFor(Display *display, Clock::time_point start, int seconds, const std::function<bool(const XEvent &)> &done)
{
    while (msSince(start) < seconds * 1000.0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (done(event))
                return true;
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 5);
    }
    return false;
}

struct Start
{
    double ms = -1;         // from the spawn until the program's window is there; negative on failure
    double connected = -1;  // until the program's first window of any kind (Qt has connected to X)
    double taken = -1;      // until the window manager takes the window into its frame
    double cpu = 0;         // the program's CPU in its life, which ends as soon as its window is there
};

Start timeToWindow(Display *display, bool windowManager, const QByteArray &program, Environment &environment)
{
    const Window root = DefaultRootWindow(display);
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    XSync(display, True); // drop what earlier windows sent
    const auto start = Clock::now();
    const pid_t pid = spawn({program}, environment);
    if (pid < 0)
        return {};
    Start result;
    const bool there = waitFor(display, start, 30, [&](const XEvent &event) {
        if (event.type == CreateNotify && event.xcreatewindow.parent == root && result.connected < 0)
            result.connected = msSince(start);
        if (event.type == ReparentNotify && result.taken < 0 && isProgramWindow(display, event.xreparent.window))
            result.taken = msSince(start);
        if (windowManager)
            return event.type == PropertyNotify && event.xproperty.window == root && event.xproperty.atom == list
                   && listsProgramWindow(display);
        return event.type == MapNotify && isProgramWindow(display, event.xmap.window);
    });
    if (there)
        result.ms = msSince(start);
    result.cpu = stop(pid, SIGKILL);
    // The next start begins when this window has gone from the window manager's list.
    if (windowManager && listsProgramWindow(display))
        waitFor(display, Clock::now(), 5, [&](const XEvent &) { return !listsProgramWindow(display); });
    return result;
}

QString spread(QVector<double> samples)
{
    return QStringLiteral("median %1 ms, quartiles %2 to %3, range %4 to %5")
        .arg(BenchSupport::median(samples), 0, 'f', 1)
        .arg(BenchSupport::percentile(samples, 0.25), 0, 'f', 1)
        .arg(BenchSupport::percentile(samples, 0.75), 0, 'f', 1)
        .arg(BenchSupport::percentile(samples, 0), 0, 'f', 1)
        .arg(BenchSupport::percentile(samples, 1), 0, 'f', 1);
}

// The X events from starting a program until a second after its window is there, in ms: which
// windows it makes, what it sets on them, when the window manager takes them.
int trace(const QByteArray &program, bool windowManager)
{
    QTextStream out(stdout);
    QTemporaryDir home;
    Environment environment(home.path());
    PrivateDesktop desktop(environment, windowManager);
    if (!desktop.isReady()) {
        QTextStream(stderr) << "could not start a private X server" << (windowManager ? " with openbox" : "") << Qt::endl;
        return 1;
    }
    Display *display = desktop.display();
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask | PropertyChangeMask);
    timeToWindow(display, windowManager, program, environment); // warm the file cache
    XSync(display, True);
    const auto start = Clock::now();
    const pid_t pid = spawn({program}, environment);
    const auto atomName = [display](Atom atom) {
        char *name = XGetAtomName(display, atom);
        const QString text = name ? QString::fromLatin1(name) : QStringLiteral("?");
        if (name)
            XFree(name);
        return text;
    };
    bool listed = false;
    double listedAt = 0;
    waitFor(display, start, 10, [&](const XEvent &event) {
        const QString at = QString::number(msSince(start), 'f', 1).rightJustified(8);
        const QString window = QStringLiteral("0x%1").arg(event.xany.window, 0, 16);
        switch (event.type) {
        case CreateNotify:
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask | StructureNotifyMask);
            out << at << "  create 0x" << QString::number(event.xcreatewindow.window, 16) << ' ' << event.xcreatewindow.width
                << 'x' << event.xcreatewindow.height << (event.xcreatewindow.override_redirect ? " override-redirect" : "") << '\n';
            break;
        case PropertyNotify:
            out << at << "  " << window << (event.xproperty.state == PropertyDelete ? " deletes " : " sets ")
                << atomName(event.xproperty.atom) << '\n';
            if (windowManager && event.xproperty.window == root && !listed
                && event.xproperty.atom == XInternAtom(display, "_NET_CLIENT_LIST", False) && listsProgramWindow(display)) {
                listed = true;
                listedAt = msSince(start);
                out << at << "  LISTED\n";
            }
            break;
        case MapNotify:
            out << at << "  " << QStringLiteral("0x%1").arg(event.xmap.window, 0, 16) << " mapped\n";
            if (!windowManager && isProgramWindow(display, event.xmap.window) && !listed) {
                listed = true;
                listedAt = msSince(start);
            }
            break;
        case ReparentNotify:
            out << at << "  " << QStringLiteral("0x%1").arg(event.xreparent.window, 0, 16) << " reparented into 0x"
                << QString::number(event.xreparent.parent, 16) << '\n';
            break;
        case ConfigureNotify:
            out << at << "  " << QStringLiteral("0x%1").arg(event.xconfigure.window, 0, 16) << " configured "
                << event.xconfigure.x << ',' << event.xconfigure.y << ' ' << event.xconfigure.width << 'x'
                << event.xconfigure.height << (event.xconfigure.send_event ? " (sent)" : "") << '\n';
            break;
        default:
            break;
        }
        // A second past the window's arrival shows what follows it.
        return listed && msSince(start) > listedAt + 1000;
    });
    out.flush();
    stop(pid, SIGKILL);
    return listed ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QTextStream err(stderr);
    XSetErrorHandler(&ignoreXError);
    if (argc >= 3 && std::strcmp(argv[1], "--trace") == 0)
        return trace(argv[2], !(argc > 3 && std::strcmp(argv[3], "bare") == 0));
    if (argc != 4) {
        err << "usage: bench_startup RUNS PROGRAM FLOOR_PROGRAM\n       bench_startup --trace PROGRAM [bare]" << Qt::endl;
        return 2;
    }
    const int runs = QString::fromLocal8Bit(argv[1]).toInt();
    const QByteArray program = QDir(QFile::decodeName(argv[2])).absolutePath().toLocal8Bit();
    const QByteArray floorProgram = QDir(QFile::decodeName(argv[3])).absolutePath().toLocal8Bit();
    QTextStream out(stdout);
    for (const bool windowManager : {false, true}) {
        QTemporaryDir home;
        Environment environment(home.path());
        PrivateDesktop desktop(environment, windowManager);
        if (!desktop.isReady()) {
            err << "could not start a private X server" << (windowManager ? " with openbox" : "") << Qt::endl;
            return 1;
        }
        Display *display = desktop.display();
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask | PropertyChangeMask);
        // Each side's times, split where the X server shows a step: the program's first window
        // (Qt has loaded and connected), openbox taking the window into its frame (the program
        // has asked for the map), the end. And the CPU per start of the program, the X server
        // and the window manager: where a difference goes, with less noise than the times of a
        // busy machine.
        struct Side
        {
            QVector<double> ms, loading, building, managing;
            double program = 0, server = 0, windowManager = 0;
        } ours, bare;
        bool split = true;
        const auto once = [&](Side &side, const QByteArray &which) {
            const double server = desktop.serverCpu(), manager = desktop.windowManagerCpu();
            const Start start = timeToWindow(display, windowManager, which, environment);
            side.ms << start.ms;
            const double built = windowManager ? start.taken : start.ms;
            split = split && start.connected >= 0 && built >= start.connected;
            side.loading << start.connected;
            side.building << built - start.connected;
            side.managing << start.ms - built;
            side.program += start.cpu / runs;
            side.server += (desktop.serverCpu() - server) / runs;
            side.windowManager += (desktop.windowManagerCpu() - manager) / runs;
        };
        Side warm;
        once(warm, program); // the file cache warmed for both
        once(warm, floorProgram);
        for (int i = 0; i < runs; ++i) {
            once(ours, program);
            once(bare, floorProgram);
        }
        if (ours.ms.contains(-1) || bare.ms.contains(-1)) {
            err << "a window did not appear" << Qt::endl;
            return 1;
        }
        const auto details = [&](const Side &side) {
            using BenchSupport::median;
            QString text = spread(side.ms);
            if (split) {
                text += QStringLiteral("\n           medians: to its first X window %1 ms, then until %2 %3 ms")
                            .arg(median(side.loading), 0, 'f', 1)
                            .arg(windowManager ? QStringLiteral("openbox takes the window") : QStringLiteral("the window is mapped"))
                            .arg(median(side.building), 0, 'f', 1);
                if (windowManager)
                    text += QStringLiteral(", then until it lists it %1 ms").arg(median(side.managing), 0, 'f', 1);
            }
            text += QStringLiteral("\n           CPU per start: itself %1 ms, X server %2 ms").arg(side.program, 0, 'f', 1).arg(side.server, 0, 'f', 1);
            if (windowManager)
                text += QStringLiteral(", openbox %1 ms").arg(side.windowManager, 0, 'f', 1);
            return text;
        };
        const QVector<double> times = ours.ms, floor = bare.ms;
        const QString figure = windowManager ? QStringLiteral("start -> main window listed by openbox")
                                             : QStringLiteral("start -> main window mapped, bare X server");
        out << figure << ", " << runs << " starts each in turns\n  program: " << details(ours) << "\n  floor:   " << details(bare)
            << Qt::endl;
        BenchSupport::report(figure, BenchSupport::median(times), QStringLiteral("ms"), BenchSupport::median(floor),
                             QStringLiteral("<= 1.10x"));
        BenchSupport::ratioGoal(figure + QStringLiteral(", to a bare window"), BenchSupport::median(times), QStringLiteral("ms"),
                                BenchSupport::median(floor), 1.10);
    }
    return 0;
}
