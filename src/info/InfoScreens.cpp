#include "InfoScreens.h"

#include "app/PlaceholderScreen.h"
#include "app/ScreenRegistry.h"

void registerInfoScreens(ScreenRegistry &screens)
{
    using P = PlaceholderScreen;
    P::add(screens, QStringLiteral("Form31"), QObject::tr("Navigation"), P::backToMain(QStringLiteral("Form31")));
    P::add(screens, QStringLiteral("Form32"), QObject::tr("Certification.."), P::backToMain(QStringLiteral("Form32")));
    P::add(screens, QStringLiteral("Form33"), QObject::tr("Read Me"), P::backToMain(QStringLiteral("Form33")));
    P::add(screens, QStringLiteral("Form34"), QObject::tr("Ordering"), P::backToMain(QStringLiteral("Form34")));
    P::add(screens, QStringLiteral("frmAbout"), QObject::tr("About Quorvane"), [](ScreenContext &c) {
        c.screens.unload(QStringLiteral("frmAbout"));
    });
}
