#pragma once

class ScreenRegistry;

// The composition root: the one place that knows every subsystem and registers its screens.
void registerProgramScreens(ScreenRegistry &screens);
