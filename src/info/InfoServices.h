#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// What the information screens need of the desktop. The program uses the real desktop; tests
// hand in their own settings file and stand in for the browser and for starting programs.
struct InfoServices final
{
    QString settingsFile;
    // Opens the address in the desktop's web browser; false when no browser could be started.
    std::function<bool(const QUrl &)> openUrl;
    // Starts the program detached, in a normal window; false when it could not be started.
    std::function<bool(const QString &program)> startProgram;

    static InfoServices desktop();
};
