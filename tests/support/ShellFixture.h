#pragma once

#include "FixtureBank.h"
#include "ScreenProbe.h"
#include "ScriptedPrompts.h"

#include "app/shell/Shell.h"

#include <QDir>
#include <QWidget>

#include <memory>
#include <source_location>

// A running program over a fixture bank in its own working folder.
class ShellFixture final
{
public:
    explicit ShellFixture(int questions = 58, const QVector<int> &withExhibit = {});
    ~ShellFixture();

    bool isValid() const { return m_bank.isValid(); }
    FixtureBank &bank() { return m_bank; }
    ScriptedPrompts &prompts() { return m_prompts; }
    Shell &shell() { return *m_shell; }
    ProgramValues &values() { return m_shell->values(); }
    ScreenRegistry &screens() { return m_shell->screens(); }

    // The screen's window, or null while it is not loaded.
    QWidget *window(ScreenName screen) const;
    bool isVisible(ScreenName screen) const;
    // The control; one that is missing fails the test (see ScreenProbe).
    template<typename T>
    T *control(ScreenName screen, const QString &name,
               const std::source_location &where = std::source_location::current()) const
    {
        return m_probe.control<T>(window(screen), screen, name, where);
    }
    // The control, or null where there is none.
    template<typename T>
    T *findControl(ScreenName screen, const QString &name) const
    {
        QWidget *w = window(screen);
        return w ? w->findChild<T *>(name) : nullptr;
    }

private:
    FixtureBank m_bank;
    QString m_previousFolder;
    ScriptedPrompts m_prompts;
    std::unique_ptr<Shell> m_shell;
    mutable ScreenProbe m_probe;
};
