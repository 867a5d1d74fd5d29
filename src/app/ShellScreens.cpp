/*
 * Registers three screen names with the registry, each paired with a factory that builds that
 * screen on whatever context it is handed.
 */
#include "ShellScreens.h"

#include "InstructionsDialog.h"
#include "MainScreen.h"
#include "ScreenRegistry.h"
#include "SplashScreen.h"

void registerShellScreens(ScreenRegistry &screens)
{
    screens.add(ScreenNames::MainWindow, [](ScreenContext &c) { return std::make_unique<MainScreen>(c); });
    screens.add(ScreenNames::Splash, [](ScreenContext &c) { return std::make_unique<SplashScreen>(c); });
    screens.add(ScreenNames::Instructions, [](ScreenContext &c) { return std::make_unique<InstructionsDialog>(c); });
}
