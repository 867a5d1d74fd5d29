/*
 * Exports the module's one entry, which makes the history screen and hands it to the caller as a
 * raw pointer it then owns.
 */
#include "HistoryModuleEntry.h"

#include "HistoryScreens.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT Screen *quorvaneMakeHistoryScreen(ScreenContext &context, const QString &historyFile)
{
    return makeHistoryScreen(context, historyFile).release();
}

// The loader casts the resolved symbol to MakeHistoryScreen, so a signature that differs fails the
// build here.
static_assert(std::is_same_v<decltype(&quorvaneMakeHistoryScreen), MakeHistoryScreen>);
