#include "HistoryScreens.h"

#include "app/screenkit/ScreenRegistry.h"

void registerHistoryScreens(ScreenRegistry &screens, HistoryScreen::SourceOpener opener)
{
    screens.add(ScreenNames::History, [opener = std::move(opener)](ScreenContext &c) {
        return std::make_unique<HistoryScreen>(opener, c);
    });
}
