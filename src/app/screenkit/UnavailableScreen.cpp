#include "app/screenkit/UnavailableScreen.h"

#include "app/screenkit/AppVersion.h"
#include "app/screenkit/UserPrompts.h"

#include <QApplication>

UnavailableScreen::UnavailableScreen(ScreenName name, ScreenContext &context, QString reason)
    : Screen(name, context), m_reason(std::move(reason))
{
}

QWidget *UnavailableScreen::buildWindow()
{
    return new QWidget;
}

void UnavailableScreen::load()
{
    // Told over the window the candidate came from: this one is never shown.
    prompts().tell(QApplication::activeWindow(), AppVersion::title(), m_reason, UserPrompts::Icon::Warning);
    refuseToOpen();
}
