#pragma once

#include <QObject>

class QSessionManager;
class QSocketNotifier;
class ScreenRegistry;

// Ends the run when the desktop, not the candidate, asks for it: a logout or shutdown (the
// application's Quit, its last moment before it is stopped) or a termination signal. The run
// ends as when the candidate closes the last window, with nothing that asks, tells or waits, so
// the session is never held up. The session is also told not to start the program again at the
// next login: a run keeps nothing to come back to.
class DesktopQuit final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopQuit)

public:
    // One per program, made after the application object.
    explicit DesktopQuit(ScreenRegistry &screens, QObject *parent = nullptr);
    ~DesktopQuit() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void stayOutOfTheNextSession(QSessionManager &manager);
    void endRun();
    void watchTerminationSignals();
    void readSignals();

    ScreenRegistry &m_screens;
    QSocketNotifier *m_signals = nullptr;
};
