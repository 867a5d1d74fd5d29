/*
 * Makes screens lazily from registered factories and keeps one Screen per name for the run. It
 * drives each window through load, show, hide and unload. show() initializes a screen once and
 * loads it if needed, unloading it again if load() refused. hide() and unload() drop the active
 * and awaited pointers and queue a check that ends the run once no window is visible. An event
 * filter on each window hands close requests to the screen and tracks which window is active;
 * end() stops the timers and hides every loaded window, once.
 */
#include "app/screenkit/ScreenRegistry.h"

#include "app/access/AccessibleRoles.h"
#include "app/screenkit/Screen.h"

#include <QCloseEvent>
#include <QTimer>

ScreenRegistry::ScreenRegistry(QObject *parent)
    : QObject(parent)
{
}

ScreenRegistry::~ScreenRegistry()
{
    // Deleting each Screen also deletes its window, through Screen's destructor.
    qDeleteAll(m_screens);
}

void ScreenRegistry::add(ScreenName name, Factory factory)
{
    // A name registered twice is a fatal error, so each name has exactly one factory.
    if (const QString problem = registrationProblem(name); !problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    m_factories.insert(name, std::move(factory));
}

void ScreenRegistry::addPreparation(ScreenName name, std::function<void()> prepare)
{
    requireRegistered(name);
    m_preparations.insert(name, std::move(prepare));
}

void ScreenRegistry::prepare(ScreenName name) const
{
    requireRegistered(name);
    if (const auto found = m_preparations.constFind(name); found != m_preparations.constEnd())
        (*found)();
}

// An empty string means there is no problem; both checks return text only so the fatal message can
// name the screen.
QString ScreenRegistry::registrationProblem(ScreenName name) const
{
    return m_factories.contains(name) ? QStringLiteral("The screen %1 is registered twice.").arg(name.text()) : QString();
}

QString ScreenRegistry::lookupProblem(ScreenName name) const
{
    return m_factories.contains(name) ? QString() : QStringLiteral("No screen is registered as %1.").arg(name.text());
}

void ScreenRegistry::requireRegistered(ScreenName name) const
{
    if (const QString problem = lookupProblem(name); !problem.isEmpty())
        qFatal("%s", qPrintable(problem));
}

Screen *ScreenRegistry::find(ScreenName name) const
{
    requireRegistered(name);
    return m_screens.value(name);
}

Screen *ScreenRegistry::instance(ScreenName name)
{
    requireRegistered(name);
    if (Screen *screen = m_screens.value(name))
        return screen;
    // The factory needs the context, so show() before the context is set ends the run.
    if (!m_context)
        qFatal("The screen %s is shown before the screens have their context.", name.latin1());
    // The registry takes ownership; the factory runs once per name, and the object is kept for the
    // rest of the run.
    Screen *screen = m_factories.value(name)(*m_context).release();
    if (screen->name() != name)
        qFatal("The screen registered as %s calls itself %s.", name.latin1(), screen->name().latin1());
    m_screens.insert(name, screen);
    return screen;
}

void ScreenRegistry::load(Screen *screen)
{
    // The event filter is installed before screen->load(), so close and activation events are seen
    // from the start.
    QWidget *window = screen->buildWindow();
    window->setObjectName(screen->name().text());
    AccessibleRoles::screenWindow(window);
    window->installEventFilter(this);
    // m_window is set before load(), so the screen's load() can use window() and call
    // refuseToOpen().
    screen->m_window = window;
    screen->load();
    if (!screen->m_refused)
        emit windowBuilt(window);
}

QList<QWidget *> ScreenRegistry::loadedWindows() const
{
    QList<QWidget *> windows;
    for (Screen *screen : m_screens) {
        if (screen->isLoaded())
            windows.append(screen->window());
    }
    return windows;
}

void ScreenRegistry::show(ScreenName name)
{
    requireRegistered(name);
    if (m_ended)
        return;
    Screen *screen = instance(name);
    if (!screen)
        return;
    // A screen naming itself is ignored here, so show() cannot call itself forever on the same
    // screen.
    if (const std::optional<ScreenName> instead = screen->shownInstead(); instead && *instead != name) {
        show(*instead);
        return;
    }
    // initialize() runs once per run, even when the load that follows is refused.
    if (!screen->m_initialized) {
        screen->m_initialized = true;
        screen->initialize();
    }
    if (!screen->isLoaded()) {
        load(screen);
        if (screen->m_refused) {
            // The flag is cleared so that a later show() tries to load the screen again.
            screen->m_refused = false;
            unload(name);
            return;
        }
    }
    screen->showing();
    QWidget *window = screen->window();
    // A window that is already active gets no new activation from the window system.
    m_awaited = window->isActiveWindow() ? nullptr : screen;
    window->show();
    window->raise();
    window->activateWindow();
    // The screen is made active at once rather than on its activation event; makeActive() skips a
    // screen that is already active, so a later WindowActivate does not call activate() twice.
    makeActive(screen);
}

void ScreenRegistry::makeActive(Screen *screen)
{
    if (m_active == screen)
        return;
    m_active = screen;
    screen->activate();
}

void ScreenRegistry::forget(Screen *screen)
{
    if (m_active == screen)
        m_active = nullptr;
    // Clearing both pointers keeps them from pointing at a window that is gone or hidden.
    if (m_awaited == screen)
        m_awaited = nullptr;
    checkSoonForVisibleScreens();
}

void ScreenRegistry::hide(ScreenName name)
{
    Screen *screen = find(name);
    if (!screen || !screen->isLoaded())
        return;
    screen->window()->hide();
    forget(screen);
}

void ScreenRegistry::unload(ScreenName name)
{
    Screen *screen = find(name);
    if (!screen || !screen->isLoaded())
        return;
    // unloading() runs while the window still exists, so the screen can clear its pointers into
    // it.
    screen->unloading();
    QWidget *window = screen->window();
    // The window may be in the middle of its own event; its timers must not fire meanwhile.
    for (QTimer *timer : window->findChildren<QTimer *>())
        timer->stop();
    window->removeEventFilter(this);
    window->hide();
    // deleteLater() waits for the event loop, because the window may still be in its own event
    // handler.
    window->deleteLater();
    screen->m_window = nullptr;
    forget(screen);
}

void ScreenRegistry::end()
{
    if (m_ended)
        return;
    // Once ended, show() and the visibility checks do nothing; windows are hidden but not deleted
    // until their screens go.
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

void ScreenRegistry::endFromOutside()
{
    if (m_ended)
        return;
    // Hidden screens too: an exam behind the answer view still holds its last ticks.
    for (Screen *screen : std::as_const(m_screens)) {
        if (screen->isLoaded())
            screen->closingWithTheRun();
    }
    end();
}

Screen *ScreenRegistry::screenOf(QObject *window) const
{
    for (Screen *screen : m_screens) {
        if (screen->window() == window)
            return screen;
    }
    return nullptr;
}

void ScreenRegistry::checkSoonForVisibleScreens()
{
    // Several hides in a row queue a single check; because it is queued, a hide followed by a show
    // in the same call chain finds the new screen visible and does not end the run.
    if (m_checkQueued || m_ended)
        return;
    m_checkQueued = true;
    QMetaObject::invokeMethod(this, &ScreenRegistry::endIfNoneVisible, Qt::QueuedConnection);
}

void ScreenRegistry::endIfNoneVisible()
{
    // The flag is cleared first, so later hides can queue a new check.
    m_checkQueued = false;
    // Hidden screens do not keep the run alive.
    for (Screen *screen : std::as_const(m_screens)) {
        if (screen->isVisible())
            return;
    }
    end();
}

void ScreenRegistry::closedByCandidate(Screen *screen)
{
    unload(screen->name());
    // A close made by the candidate is checked at once rather than queued.
    endIfNoneVisible();
}

bool ScreenRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close) {
        Screen *screen = screenOf(watched);
        if (!screen)
            return false;
        // The registry, not the toolkit, takes the window away; the event says whether it went,
        // so that whoever asked (the desktop ending the session, too) learns the truth.
        const bool closed = screen->closeRequested();
        if (closed)
            closedByCandidate(screen);
        // The event is always consumed, so the toolkit never closes the window itself; its
        // accepted flag reports whether the screen agreed.
        event->setAccepted(closed);
        return true;
    }
    if (event->type() == QEvent::WindowActivate) {
        Screen *screen = screenOf(watched);
        if (!screen)
            return false;
        // Until the screen last shown is reported active, other activations are stale.
        if (m_awaited && m_awaited != screen)
            return false;
        // Returning false still lets the window handle its own activation.
        m_awaited = nullptr;
        // Coming back from another program reactivates the same window: no Activate then.
        makeActive(screen);
    }
    return false;
}
