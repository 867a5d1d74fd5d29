#pragma once

#include "app/screenkit/Screen.h"
#include "app/shell/Shell.h"

#include <QString>

// Draws screens of a running program into PNG files, one per screen and state.
class Gallery final
{
    Q_DISABLE_COPY_MOVE(Gallery)

public:
    // The shell's screens are drawn at `percent` zoom (the caller sets it).
    Gallery(Shell &shell, const QString &output, int percent = 100)
        : m_shell(shell), m_output(output), m_percent(percent) {}

    // Writes SCREEN[-STATE][@PERCENT].png, the percent only when it is not 100; false (with a message on stderr) when it could not.
    bool save(ScreenName screen, const QString &state = QString());

    Shell &shell() { return m_shell; }
    ScreenRegistry &screens() { return m_shell.screens(); }
    ProgramValues &values() { return m_shell.values(); }

    template<typename T>
    T *control(ScreenName screen, const QString &name)
    {
        return m_shell.screens().find(screen)->window()->template findChild<T *>(name);
    }

    bool failed() const { return m_failed; }
    QString output() const { return m_output; }
    int percent() const { return m_percent; }
    void markFailed() { m_failed = true; }

private:
    Shell &m_shell;
    QString m_output;
    int m_percent;
    bool m_failed = false;
};

// One drawing routine per subsystem, each in a file of its own, run in this order.
void drawShellScreens(Gallery &gallery);
void drawExamScreens(Gallery &gallery);
void drawResultsScreens(Gallery &gallery);
void drawStudyScreens(Gallery &gallery);
void drawInfoScreens(Gallery &gallery);
// `fixtureBank`: the bank is the generated one, which the drawing may change.
void drawHistoryScreens(Gallery &gallery, bool fixtureBank);
