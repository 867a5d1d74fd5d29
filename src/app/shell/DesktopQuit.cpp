#include "app/shell/DesktopQuit.h"

#include "app/screenkit/ScreenRegistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <iterator>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// The session ends the program with SIGTERM, a closed terminal with SIGHUP. The handler only
// notes the signal; the run is ended from the event loop, where screens may be touched.
constexpr int EndSignals[] = {SIGTERM, SIGHUP};
int signalSocket[2] = {-1, -1};
struct sigaction previousActions[std::size(EndSignals)];
bool handled[std::size(EndSignals)] = {};

void closeSignalSocket()
{
    for (int &fd : signalSocket) {
        if (fd != -1)
            ::close(fd);
        fd = -1;
    }
}

void noteSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a note: the run ends either way.
    const ssize_t written = ::write(signalSocket[0], &byte, 1);
    static_cast<void>(written);
    errno = savedErrno;
}
#endif

} // namespace

DesktopQuit::DesktopQuit(ScreenRegistry &screens, QObject *parent)
    : QObject(parent), m_screens(screens)
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(this);
    // The last moment before the program is stopped (where the desktop ends a session by
    // stopping the program once this signal has been handled).
    connect(app, &QCoreApplication::aboutToQuit, this, &DesktopQuit::endRun);
#ifndef QT_NO_SESSIONMANAGER
    if (auto *gui = qobject_cast<QGuiApplication *>(app)) {
        connect(gui, &QGuiApplication::commitDataRequest, this, &DesktopQuit::stayOutOfTheNextSession);
        connect(gui, &QGuiApplication::saveStateRequest, this, &DesktopQuit::stayOutOfTheNextSession);
    }
#endif
    watchTerminationSignals();
}

DesktopQuit::~DesktopQuit()
{
#ifdef Q_OS_UNIX
    if (!m_signals)
        return;
    for (std::size_t i = 0; i < std::size(EndSignals); ++i) {
        // Putting back an action that sigaction itself handed out cannot fail.
        if (handled[i]) {
            const int restored = ::sigaction(EndSignals[i], &previousActions[i], nullptr);
            Q_UNUSED(restored)
            handled[i] = false;
        }
    }
    delete m_signals;
    m_signals = nullptr;
    closeSignalSocket();
#endif
}

void DesktopQuit::stayOutOfTheNextSession(QSessionManager &manager)
{
#ifndef QT_NO_SESSIONMANAGER
    manager.setRestartHint(QSessionManager::RestartNever);
#else
    Q_UNUSED(manager)
#endif
}

bool DesktopQuit::eventFilter(QObject *watched, QEvent *event)
{
    // A Quit from the platform (the session manager, the desktop's own quit) would otherwise
    // close the windows one by one, and a screen's close box may lead to another screen.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance())
        endRun();
    return false;
}

void DesktopQuit::endRun()
{
    m_screens.endFromOutside();
}

void DesktopQuit::watchTerminationSignals()
{
#ifdef Q_OS_UNIX
    if (signalSocket[0] != -1)
        return; // one watcher per program: a signal handler has nowhere else to write
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSocket) != 0) {
        signalSocket[0] = signalSocket[1] = -1;
        return;
    }
    for (const int fd : signalSocket) {
        if (::fcntl(fd, F_SETFD, FD_CLOEXEC) == -1 || ::fcntl(fd, F_SETFL, O_NONBLOCK) == -1) {
            closeSignalSocket();
            return;
        }
    }
    m_signals = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, this);
    connect(m_signals, &QSocketNotifier::activated, this, &DesktopQuit::readSignals);
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(EndSignals); ++i)
        handled[i] = ::sigaction(EndSignals[i], &action, &previousActions[i]) == 0;
#endif
}

void DesktopQuit::readSignals()
{
#ifdef Q_OS_UNIX
    char bytes[16];
    while (::read(signalSocket[1], bytes, sizeof bytes) > 0) {
    }
    endRun();
#endif
}
