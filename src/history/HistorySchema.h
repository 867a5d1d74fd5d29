#pragma once

#include <QStringList>

// The layouts of the history file, told apart by the file's user_version. A file is brought
// from any older layout to the current one step by step; a newer one is left alone.
class HistorySchema final
{
public:
    static constexpr int CurrentVersion = 2;

    // Makes the current layout in an empty file.
    static QStringList creation();
    // The step from `version` to `version + 1`; empty where there is none.
    static QStringList upgradeFrom(int version);
    // The first layout, without topics and without the class server's mark: files of the
    // earliest history still exist, and the tests make them to prove the upgrade.
    static QStringList versionOne();
    // The tables a history file holds in every version.
    static QStringList tableNames();
};
