#include "Screen.h"

Screen::Screen(const QString &name, ScreenContext &context)
    : m_context(context)
{
    setObjectName(name);
}

Screen::~Screen()
{
    delete m_window.data();
}
