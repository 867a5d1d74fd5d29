#pragma once

#include <QString>

class ScreenRegistry;

// The composition root: the one place that knows every subsystem and registers its screens.
// `historyFile`: the attempt history the run records into; empty, the user's default one.
void registerProgramScreens(ScreenRegistry &screens, const QString &historyFile = QString());
