#pragma once

#include "app/screenkit/ScreenContext.h"
#include "app/screenkit/ScreenNames.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

struct ProgramValues;
class ScreenRegistry;
class UserPrompts;

// One named screen of the program. The object lives for the whole run; its window exists only
// while the screen is loaded. Values kept in the object survive an unload; everything in the
// window (controls, record view, timers) goes with it.
class Screen : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Screen)

public:
    Screen(ScreenName name, ScreenContext &context);
    ~Screen() override;

    ScreenName name() const { return m_name; }
    QWidget *window() const { return m_window; }
    bool isLoaded() const { return m_window != nullptr; }
    bool isVisible() const { return m_window && m_window->isVisible(); }

protected:
    // Runs once per run, when the screen is first shown.
    virtual void initialize() {}
    // Makes the window and its controls. Timers must be children of the window.
    virtual QWidget *buildWindow() = 0;
    // Runs each time the screen is loaded, before its window is first displayed.
    virtual void load() {}
    // Runs each time the screen becomes the program's active window.
    virtual void activate() {}
    // Runs at every Show, once the screen is loaded and before it is brought forward.
    virtual void showing() {}
    // The close box was pressed; false keeps the window (it would lose the candidate's work).
    virtual bool closeRequested() { return true; }
    // The desktop ends the run (logout, shutdown) while the screen is loaded, shown or hidden:
    // keep what the close box would keep, without asking or telling the candidate anything.
    virtual void closingWithTheRun() {}
    // A screen whose part in the run is over names the screen that Show brings forward in its
    // place; none while it can be shown itself.
    virtual std::optional<ScreenName> shownInstead() const { return std::nullopt; }
    // The window is about to go; forget pointers into it.
    virtual void unloading() {}

    // Called from load() when the screen cannot work (it has told the candidate why): the
    // registry then unloads it instead of showing it.
    void refuseToOpen() { m_refused = true; }

    ProgramValues &values() { return m_context.values; }
    ScreenRegistry &screens() { return m_context.screens; }
    UserPrompts &prompts() { return m_context.prompts; }
    ExamAttempts &attempts() const { return m_context.attempts; }
    ExhibitLinks &exhibits() { return m_context.exhibits; }
    HistoryWriter *historyWriter() { return m_context.historyWriter; }
    ScreenContext &context() { return m_context; }

    // Opens `viewer` on the exhibit `path` of this screen's question and hides this screen; the
    // viewer's Return comes back here.
    void openExhibit(ScreenName viewer, const QString &path);

private:
    friend class ScreenRegistry;

    const ScreenName m_name;
    ScreenContext &m_context;
    QPointer<QWidget> m_window;
    bool m_initialized = false;
    bool m_refused = false;
};
