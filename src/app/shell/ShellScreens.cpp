/*
 * Registers the main window, splash and instructions screens under their names; each factory only
 * makes its screen from the given context, and the registry calls it on the first Show.
 */
#include "app/shell/ShellScreens.h"

#include "app/shell/InstructionsDialog.h"
#include "app/shell/MainScreen.h"
#include "app/screenkit/ScreenRegistry.h"
#include "app/shell/SplashScreen.h"

void registerShellScreens(ScreenRegistry &screens)
{
    screens.add(ScreenNames::MainWindow, [](ScreenContext &c) { return std::make_unique<MainScreen>(c); });
    screens.add(ScreenNames::Splash, [](ScreenContext &c) { return std::make_unique<SplashScreen>(c); });
    screens.add(ScreenNames::Instructions, [](ScreenContext &c) { return std::make_unique<InstructionsDialog>(c); });
}
