#pragma once

#include "app/screenkit/ScreenContext.h"
#include "app/screenkit/ScreenNames.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class Screen;

// The program's fixed set of screens, each created on its first Show and kept for the run.
// Show, Hide, Unload and End are the only ways the screens move the candidate on.
// A name registered twice, or used without being registered, is a mistake in the program
// itself with no way on for the candidate: it ends the run at once, with the reason, in every
// build. The problem functions say the same without ending anything.
class ScreenRegistry final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScreenRegistry)

public:
    using Factory = std::function<std::unique_ptr<Screen>(ScreenContext &)>;

    explicit ScreenRegistry(QObject *parent = nullptr);
    ~ScreenRegistry() override;

    void setContext(ScreenContext *context) { m_context = context; }
    // The factory's screen must carry this name.
    void add(ScreenName name, Factory factory);
    // Work that makes the first Show of `name` quicker, started where that Show may soon follow
    // (a menu that leads to it opens); it must not wait for anything.
    void addPreparation(ScreenName name, std::function<void()> prepare);
    void prepare(ScreenName name) const;

    // Why `name` cannot be registered (it already is); empty when it can.
    QString registrationProblem(ScreenName name) const;
    // Why `name` cannot be shown, hidden, unloaded or found (nothing is registered under it);
    // empty when it can.
    QString lookupProblem(ScreenName name) const;

    // The screen if it was ever shown; null before that.
    Screen *find(ScreenName name) const;
    template<typename T>
    T *find(ScreenName name) const { return qobject_cast<T *>(find(name)); }

    void show(ScreenName name);
    void hide(ScreenName name);
    void unload(ScreenName name);
    void end();
    // The desktop ends the run (logout, shutdown, a termination request): as when the candidate
    // closes the last window, but every loaded screen goes as its close box would take it, and
    // none asks, tells or leads anywhere first.
    void endFromOutside();

    bool hasEnded() const { return m_ended; }
    // The windows of the screens loaded now.
    QList<QWidget *> loadedWindows() const;
    Screen *activeScreen() const { return m_active; }

signals:
    // The run is over: the application should quit.
    void ended();
    // A screen's window is built and loaded, and about to be shown for the first time.
    void windowBuilt(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void requireRegistered(ScreenName name) const;
    Screen *instance(ScreenName name);
    Screen *screenOf(QObject *window) const;
    void load(Screen *screen);
    void makeActive(Screen *screen);
    void forget(Screen *screen);
    void closedByCandidate(Screen *screen);
    // The run ends when no screen is visible any more; checked once the current handler is over,
    // so that a handler may hide its screen before it shows the next one.
    void checkSoonForVisibleScreens();
    void endIfNoneVisible();

    ScreenContext *m_context = nullptr;
    QHash<ScreenName, Factory> m_factories;
    QHash<ScreenName, std::function<void()>> m_preparations;
    QHash<ScreenName, Screen *> m_screens; // owned; never released before the registry
    Screen *m_active = nullptr; // screens live as long as the registry
    // The screen last shown, until the window system reports it active: activations of other
    // windows that arrive meanwhile are the window manager catching up, not the candidate.
    Screen *m_awaited = nullptr;
    bool m_checkQueued = false;
    bool m_ended = false;
};
