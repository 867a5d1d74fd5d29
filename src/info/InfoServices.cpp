/*
 * Gives the real desktop's services: the default settings file, the desktop's browser, and a
 * detached start of the program with no arguments.
 */
#include "InfoServices.h"

#include "settings/ProgramSettings.h"

#include <QDesktopServices>
#include <QProcess>

InfoServices InfoServices::desktop()
{
    return {ProgramSettings::defaultFile(),
            [](const QUrl &url) { return QDesktopServices::openUrl(url); },
            [](const QString &program) { return QProcess::startDetached(program, {}); }};
}
