/*
 * Names the screen's QObject after its screen name, and deletes the screen's window, if it has
 * one, together with the screen.
 */
#include "Screen.h"

Screen::Screen(ScreenName name, ScreenContext &context)
    : m_name(name), m_context(context)
{
    setObjectName(name.text());
}

Screen::~Screen()
{
    delete m_window.data();
}
