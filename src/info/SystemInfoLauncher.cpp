/*
 * Finds and starts the system-information tool. On Windows, StartSysInfo does this through the
 * registry. Elsewhere the tool is the settings path, else the first known desktop tool on the
 * PATH, and it is started through the injected services.
 */
#include "SystemInfoLauncher.h"

#include "InfoServices.h"
#include "settings/InfoLinks.h"

#include <QStandardPaths>

#ifdef Q_OS_WIN
#include "win/SysInfoRegistry.h"
#endif

namespace SystemInfoLauncher {

const QStringList &knownTools()
{
    static const QStringList tools = {
        QStringLiteral("hardinfo2"),          QStringLiteral("hardinfo"),
        QStringLiteral("kinfocenter"),        QStringLiteral("gnome-system-monitor"),
        QStringLiteral("mate-system-monitor"), QStringLiteral("xfce4-taskmanager"),
    };
    return tools;
}

QString findTool(const InfoLinks &settings)
{
    // A publisher's setting wins unchecked: a wrong path should show, not be skipped silently.
    if (!settings.systemInfoPath.isEmpty())
        return settings.systemInfoPath;
    // Tools are tried in list order: with both hardinfo2 and hardinfo installed, hardinfo2 is the
    // one returned.
    for (const QString &tool : knownTools()) {
        const QString found = QStandardPaths::findExecutable(tool);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool start(const InfoLinks &settings, const InfoServices &services)
{
#ifdef Q_OS_WIN
    Q_UNUSED(settings);
    Q_UNUSED(services);
    return StartSysInfo();
#else
    const QString tool = findTool(settings);
    // No start is tried when no tool was found.
    return !tool.isEmpty() && services.startProgram(tool);
#endif
}

} // namespace SystemInfoLauncher
