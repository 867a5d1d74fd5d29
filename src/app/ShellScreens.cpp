#include "ShellScreens.h"

#include "InstructionsDialog.h"
#include "MainScreen.h"
#include "ScreenRegistry.h"
#include "SplashScreen.h"

void registerShellScreens(ScreenRegistry &screens)
{
    screens.add(QStringLiteral("Form1"), [](ScreenContext &c) { return std::make_unique<MainScreen>(c); });
    screens.add(QStringLiteral("frmSplash"), [](ScreenContext &c) { return std::make_unique<SplashScreen>(c); });
    screens.add(QStringLiteral("Dialog"), [](ScreenContext &c) { return std::make_unique<InstructionsDialog>(c); });
}
