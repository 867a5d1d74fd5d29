#pragma once

class ScreenRegistry;

// The shell's own screens: the main window, the splash and the instructions dialog.
void registerShellScreens(ScreenRegistry &screens);
