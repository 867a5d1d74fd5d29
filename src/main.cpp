#include "app/AppVersion.h"
#include "app/DesktopQuit.h"
#include "app/DialogPrompts.h"
#include "app/Look.h"
#include "app/Shell.h"
#include "ProgramScreens.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppVersion::title());
    QApplication::setApplicationVersion(AppVersion::line().mid(8));
    QApplication::setQuitOnLastWindowClosed(false); // the screens decide when the run ends
    Look::installFontSubstitutes();

    DialogPrompts prompts;
    Shell shell(prompts);
    registerProgramScreens(shell.screens());
    QObject::connect(&shell.screens(), &ScreenRegistry::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    DesktopQuit desktopQuit(shell.screens());
    shell.start();
    return app.exec();
}
