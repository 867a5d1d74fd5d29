/*
 * Ties a Screen object to its fixed name, deletes its window with it, and opens an exhibit viewer
 * in its place.
 */
#include "app/screenkit/Screen.h"

#include "app/screenkit/ExhibitLinks.h"
#include "app/screenkit/ScreenRegistry.h"

Screen::Screen(ScreenName name, ScreenContext &context)
    : m_name(name), m_context(context)
{
    setObjectName(name.text());
}

Screen::~Screen()
{
    delete m_window.data();
}

void Screen::openExhibit(ScreenName viewer, const QString &path)
{
    exhibits().open(viewer, m_name, path);
    screens().show(viewer);
    screens().hide(m_name);
}
