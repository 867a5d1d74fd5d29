#pragma once

#include <QString>

// The program's own version numbers and title, as the build sets them.
namespace AppVersion {

constexpr int Major = QUORVANE_VERSION_MAJOR;
constexpr int Minor = QUORVANE_VERSION_MINOR;
constexpr int Revision = QUORVANE_VERSION_PATCH;

inline QString title() { return QStringLiteral("Quorvane"); }
// "Version " and the three numbers, as the splash and the about box show it.
inline QString line()
{
    return QStringLiteral("Version %1.%2.%3").arg(Major).arg(Minor).arg(Revision);
}

} // namespace AppVersion
