/*
 * Builds the history window over one history file, falling back to the store's default path when
 * none is named, and registers that builder under the history screen's name.
 */
#include "HistoryScreens.h"

#include "StoreAttemptSource.h"

#include "app/screenkit/ScreenRegistry.h"
#include "history/HistoryStore.h"

std::unique_ptr<HistoryScreen> makeHistoryScreen(ScreenContext &context, const QString &historyFile)
{
    const QString file = historyFile.isEmpty() ? HistoryStore::defaultPath() : historyFile;
    return std::make_unique<HistoryScreen>([file] { return std::make_unique<StoreAttemptSource>(file); }, context);
}

void registerHistoryScreens(ScreenRegistry &screens, const QString &historyFile)
{
    // The empty name is passed on as is, so the default path is resolved each time a screen is
    // made.
    screens.add(ScreenNames::History, [historyFile](ScreenContext &c) { return makeHistoryScreen(c, historyFile); });
}
