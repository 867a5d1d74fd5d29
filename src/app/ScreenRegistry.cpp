/*
 * Owns screens by name. Factories are added first, a screen is created on its first show, and its
 * window is built when needed and deleted on unload. Screen objects themselves live until the
 * registry is destroyed. show runs initialize once per screen, builds and loads the window if it
 * is not loaded, raises it, and activates the screen only if it is not already the active one. An
 * event filter on every window turns a close into a closeRequested check. When a close leaves no
 * screen visible, end hides every window and emits ended, and after that show does nothing.
 */
#include "ScreenRegistry.h"

#include "Screen.h"

#include <QCloseEvent>
#include <QTimer>

ScreenRegistry::ScreenRegistry(QObject *parent)
    : QObject(parent)
{
}

ScreenRegistry::~ScreenRegistry()
{
    // Only the screen objects are deleted here; each screen's own destructor deletes its window.
    qDeleteAll(m_screens);
}

void ScreenRegistry::add(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

Screen *ScreenRegistry::find(const QString &name) const
{
    // find never creates a screen: a name that has never been shown gives nullptr.
    return m_screens.value(name);
}

Screen *ScreenRegistry::instance(const QString &name)
{
    if (Screen *screen = m_screens.value(name))
        return screen;
    const Factory factory = m_factories.value(name);
    // An unknown name or a missing context asserts in debug builds. In release builds it returns
    // nullptr, and show then does nothing.
    Q_ASSERT_X(factory && m_context, "ScreenRegistry::show", "unknown screen or no context");
    if (!factory || !m_context)
        return nullptr;
    // The registry takes ownership through release(), and the screen is freed in the destructor.
    Screen *screen = factory(*m_context).release();
    m_screens.insert(name, screen);
    return screen;
}

void ScreenRegistry::load(Screen *screen)
{
    QWidget *window = screen->buildWindow();
    window->setObjectName(screen->name());
    // The filter is installed before load runs, so a close during load still passes through the
    // registry.
    window->installEventFilter(this);
    // m_window is set before screen->load so that load can already use window().
    screen->m_window = window;
    screen->load();
}

void ScreenRegistry::show(const QString &name)
{
    if (m_ended)
        return;
    Screen *screen = instance(name);
    if (!screen)
        return;
    // initialize runs once in the life of the Screen object, even across unloads and reloads. load
    // runs again every time the window is rebuilt.
    if (!screen->m_initialized) {
        screen->m_initialized = true;
        screen->initialize();
    }
    if (!screen->isLoaded())
        load(screen);
    QWidget *window = screen->window();
    window->show();
    window->raise();
    window->activateWindow();
    makeActive(screen);
}

void ScreenRegistry::makeActive(Screen *screen)
{
    // Showing the screen that is already active does not run activate again.
    if (m_active == screen)
        return;
    m_active = screen;
    screen->activate();
}

void ScreenRegistry::hide(const QString &name)
{
    Screen *screen = find(name);
    if (!screen || !screen->isLoaded())
        return;
    screen->window()->hide();
    // A hidden screen stops being the active one, so showing it again calls activate again.
    if (m_active == screen)
        m_active = nullptr;
}

void ScreenRegistry::unload(const QString &name)
{
    Screen *screen = find(name);
    if (!screen || !screen->isLoaded())
        return;
    // unloading runs first so the screen can drop its pointers while the window still exists.
    // deleteLater then defers the deletion, because the window may be inside one of its own
    // events.
    screen->unloading();
    QWidget *window = screen->window();
    // The window may be in the middle of its own event; its timers must not fire meanwhile.
    for (QTimer *timer : window->findChildren<QTimer *>())
        timer->stop();
    window->removeEventFilter(this);
    window->hide();
    window->deleteLater();
    screen->m_window = nullptr;
    if (m_active == screen)
        m_active = nullptr;
}

// end is idempotent. Windows are hidden but not deleted, their filters are removed so closes no
// longer reach the registry, and m_ended blocks any further show.
void ScreenRegistry::end()
{
    if (m_ended)
        return;
    m_ended = true;
    for (Screen *screen : std::as_const(m_screens)) {
        if (!screen->isLoaded())
            continue;
        QWidget *window = screen->window();
        for (QTimer *timer : window->findChildren<QTimer *>())
            timer->stop();
        window->removeEventFilter(this);
        window->hide();
    }
    emit ended();
}

Screen *ScreenRegistry::screenOf(QObject *window) const
{
    // A linear search over the screens; a window that belongs to no screen gives nullptr.
    for (Screen *screen : m_screens) {
        if (screen->window() == window)
            return screen;
    }
    return nullptr;
}

void ScreenRegistry::closedByCandidate(Screen *screen)
{
    unload(screen->name());
    // Hidden screens do not keep the run alive.
    for (Screen *other : std::as_const(m_screens)) {
        if (other->isVisible())
            return;
    }
    end();
}

bool ScreenRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        Screen *screen = screenOf(watched);
        if (!screen)
            return false;
        // When closeRequested returns false, the window stays open, because the close is ignored
        // in either case.
        if (screen->closeRequested())
            closedByCandidate(screen);
        event->ignore(); // the registry, not the toolkit, decides what goes
        return true;
    }
    if (event->type() == QEvent::WindowActivate) {
        // Coming back from another program reactivates the same window: no Activate then.
        if (Screen *screen = screenOf(watched))
            makeActive(screen);
    }
    return false;
}
