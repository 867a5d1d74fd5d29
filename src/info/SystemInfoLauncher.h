#pragma once

#include <QString>
#include <QStringList>

struct InfoServices;
struct InfoLinks;

// Finds and starts the desktop's system-information tool, as the about box's button asks.
namespace SystemInfoLauncher {

// The tool to start: the set path, even when no such file exists, else the first of the
// desktop's known tools found on the PATH, else nothing.
QString findTool(const InfoLinks &settings);
// The desktop tools that show the system's information, in the order they are looked for.
const QStringList &knownTools();
// False when no tool was found or it could not be started.
bool start(const InfoLinks &settings, const InfoServices &services);

} // namespace SystemInfoLauncher
