/*
 * Wires one screen context to the shared values, the screen registry and the prompts, then opens
 * the main window.
 */
#include "Shell.h"

Shell::Shell(UserPrompts &prompts)
    : m_context{m_values, m_screens, prompts}
{
    m_screens.setContext(&m_context);
}

void Shell::start()
{
    m_screens.show(ScreenNames::MainWindow);
}
