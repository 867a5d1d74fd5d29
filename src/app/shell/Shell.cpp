#include "app/shell/Shell.h"

#include "bank/LockWait.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// A statement held up by another program's lock shows that the program is waiting.
void showWaiting(bool waiting)
{
    if (waiting)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

Shell::Shell(UserPrompts &prompts, const QString &historyFile)
    : m_history(historyFile.isEmpty() ? nullptr : std::make_unique<HistoryStore>(historyFile))
    , m_context{m_values, m_screens, prompts, m_attempts, m_exhibits, m_history.get()}
{
    m_screens.setContext(&m_context);
    LockWait::setObserver(&showWaiting);
}

Shell::~Shell()
{
    LockWait::setObserver({});
}

void Shell::start()
{
    m_screens.show(ScreenNames::MainWindow);
}
