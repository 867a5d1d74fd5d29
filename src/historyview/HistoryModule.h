#pragma once

#include <QString>

class ScreenRegistry;

// The history window as the program has it: in a module of its own beside the program, loaded
// when the window is first asked for, so that Qt Charts and the OpenGL libraries it brings cost
// no start-up. A menu that leads to the window starts the loading on a thread of its own.
class HistoryModule final
{
public:
    HistoryModule() = delete;

    // modules/ beside the program, a folder the system's library cache never lists.
    static QString defaultPath();
    // The history window over `historyFile`, made by the module at `modulePath`. Where the module
    // cannot be loaded, asking for the window tells why and opens nothing.
    static void registerScreen(ScreenRegistry &screens, const QString &historyFile, const QString &modulePath = defaultPath());
};
