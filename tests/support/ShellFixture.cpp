#include "ShellFixture.h"

#include "app/screenkit/Screen.h"
#include "ProgramScreens.h"
#include "historyview/HistoryScreens.h"

ShellFixture::ShellFixture(int questions, const QVector<int> &withExhibit)
    : m_bank(questions, withExhibit), m_previousFolder(QDir::currentPath())
{
    QDir::setCurrent(m_bank.folder());
    // The run's attempts go into a history of its own, beside its bank.
    m_shell = std::make_unique<Shell>(m_prompts, m_bank.folder() + QStringLiteral("/history.sqlite"));
    // The history window linked in: the tests look into its charts.
    registerProgramScreens(m_shell->screens(), QString(), registerHistoryScreens);
}

ShellFixture::~ShellFixture()
{
    m_shell.reset();
    QDir::setCurrent(m_previousFolder);
}

QWidget *ShellFixture::window(ScreenName screen) const
{
    Screen *s = m_shell->screens().find(screen);
    return s ? s->window() : nullptr;
}

bool ShellFixture::isVisible(ScreenName screen) const
{
    QWidget *w = window(screen);
    return w && w->isVisible();
}
