#pragma once

#include "HistoryScreen.h"

class ScreenRegistry;

// The history window, over the history that `opener` opens each time the window loads.
void registerHistoryScreens(ScreenRegistry &screens, HistoryScreen::SourceOpener opener);
