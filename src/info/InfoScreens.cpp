/*
 * Registers one factory per help page and one for the about box. Each factory copies the page
 * record and the services by value, so the screens built later never refer back to the caller's
 * objects.
 */
#include "InfoScreens.h"

#include "AboutScreen.h"
#include "HelpScreen.h"

#include "app/screenkit/ScreenRegistry.h"

void registerInfoScreens(ScreenRegistry &screens)
{
    registerInfoScreens(screens, InfoServices::desktop());
}

void registerInfoScreens(ScreenRegistry &screens, const InfoServices &services)
{
    for (const HelpScreen::Page &page : HelpScreen::pages()) {
        screens.add(page.name,
                    [page, services](ScreenContext &c) { return std::make_unique<HelpScreen>(page, services, c); });
    }
    screens.add(ScreenNames::About,
                [services](ScreenContext &c) { return std::make_unique<AboutScreen>(services, c); });
}
