#pragma once

#include <QString>

class ScreenRegistry;

// How the history window is registered over a history file: the program loads it from its module;
// tests and tools that look into the window link it in (registerHistoryScreens).
using HistoryRegistration = void (*)(ScreenRegistry &screens, const QString &historyFile);
void registerHistoryFromModule(ScreenRegistry &screens, const QString &historyFile);

// The composition root: the one place that knows every subsystem and registers its screens.
// `historyFile`: the attempt history the run records into; empty, the user's default one.
void registerProgramScreens(ScreenRegistry &screens, const QString &historyFile = QString(),
                            HistoryRegistration history = registerHistoryFromModule);
