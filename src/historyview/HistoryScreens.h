#pragma once

#include "HistoryScreen.h"

#include <memory>

class ScreenRegistry;

// The history window over the history file named; empty, the user's default one. Opened anew
// each time the window loads.
std::unique_ptr<HistoryScreen> makeHistoryScreen(ScreenContext &context, const QString &historyFile);

// The history window linked into the program that registers it (tests and tools that look
// into it); the program itself loads it from its module (HistoryModule).
void registerHistoryScreens(ScreenRegistry &screens, const QString &historyFile);
