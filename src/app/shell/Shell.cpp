/*
 * Builds the program's state and binds it into one ScreenContext that the registry hands to every
 * screen it makes. With a history file, a store and a writer are made on that file; the writer's
 * recorded signal is passed on to the attempts, and its failed signal becomes a warning to the
 * candidate. The shell also sets the lock-wait observer for its own lifetime, and start shows the
 * main window.
 */
#include "app/shell/Shell.h"

#include "app/screenkit/AppVersion.h"
#include "app/screenkit/UserPrompts.h"

#include "bank/LockWait.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

namespace {

// A statement held up by another program's lock shows that the program is waiting.
void showWaiting(bool waiting)
{
    // Override cursors stack, so each call with true must be matched by one with false.
    if (waiting)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

// m_context is declared last, so every member it refers to is already built when it is initialised
// here.
Shell::Shell(UserPrompts &prompts, const QString &historyFile)
    : m_history(historyFile.isEmpty() ? nullptr : std::make_unique<HistoryStore>(historyFile))
    , m_historyWriter(historyFile.isEmpty() ? nullptr : std::make_unique<HistoryWriter>(historyFile))
    , m_context{m_values, m_screens, prompts, m_attempts, m_exhibits, m_historyWriter.get()}
{
    // The registry needs the context before its first show, since its factories take it.
    m_screens.setContext(&m_context);
    LockWait::setObserver(&showWaiting);
    // Without a history file the writer in the context is null and no signal is connected.
    if (!m_historyWriter)
        return;
    // The writer is also the connections' context, so they end when it is destroyed.
    QObject::connect(m_historyWriter.get(), &HistoryWriter::recorded, m_historyWriter.get(),
                     [this] { m_attempts.recorded(); });
    QObject::connect(m_historyWriter.get(), &HistoryWriter::failed, m_historyWriter.get(),
                     [&prompts](const FinishedAttempt &, const QString &reason) {
                         // Over the screen in front, at its zoom, as the score sheet's own messages.
                         prompts.tell(QApplication::activeWindow(), AppVersion::title(),
                                      HistoryStore::recordingFailed(reason), UserPrompts::Icon::Warning);
                     });
}

Shell::~Shell()
{
    // The observer is cleared so LockWait stops calling it once the shell is gone.
    LockWait::setObserver({});
}

void Shell::start()
{
    m_screens.show(ScreenNames::MainWindow);
}
