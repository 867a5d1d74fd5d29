#include "InfoServices.h"

#include "InfoSettings.h"

#include <QDesktopServices>
#include <QProcess>

InfoServices InfoServices::desktop()
{
    return {InfoSettings::defaultFile(),
            [](const QUrl &url) { return QDesktopServices::openUrl(url); },
            [](const QString &program) { return QProcess::startDetached(program, {}); }};
}
