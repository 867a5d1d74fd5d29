/*
 * Holds the SQL text of the history file's layouts, which the store runs and then stamps with
 * user_version. creation builds the version-2 layout in one go, versionOne builds the first
 * layout, and upgradeFrom gives the statements that take a file one version up. A new file and an
 * upgraded file end with the same tables, columns and indexes. The columns of attempt_questions
 * stand in a different order in each, so creation and the upgrade steps must change together.
 */
#include "HistorySchema.h"

QStringList HistorySchema::creation()
{
    // A new file gets sent_at, topic and every index directly, and no upgrade step runs after it.
    return {
        QStringLiteral("CREATE TABLE attempts ("
                       " uuid TEXT PRIMARY KEY, candidate TEXT NOT NULL, exam INTEGER NOT NULL, bank TEXT NOT NULL,"
                       " started_at TEXT NOT NULL, ended_at TEXT NOT NULL,"
                       " minutes_used INTEGER NOT NULL, score INTEGER NOT NULL, pass_mark INTEGER NOT NULL,"
                       " passed INTEGER NOT NULL, ending TEXT NOT NULL,"
                       " sent_at TEXT)"),
        QStringLiteral("CREATE TABLE attempt_questions ("
                       " attempt TEXT NOT NULL REFERENCES attempts(uuid) ON DELETE CASCADE,"
                       " position INTEGER NOT NULL, question_id INTEGER NOT NULL,"
                       " topic TEXT,"
                       " ticked TEXT NOT NULL,"
                       " right INTEGER NOT NULL, PRIMARY KEY (attempt, position))"),
        QStringLiteral("CREATE INDEX attempts_by_candidate ON attempts(candidate, ended_at)"),
        QStringLiteral("CREATE INDEX attempts_by_end ON attempts(ended_at)"),
        // The outbox reads only the few attempts still waiting.
        QStringLiteral("CREATE INDEX attempts_waiting ON attempts(ended_at) WHERE sent_at IS NULL"),
    };
}

QStringList HistorySchema::versionOne()
{
    // upgradeFrom(1) expects exactly these two tables and this one index, so this layout has to
    // stay as it is.
    return {
        QStringLiteral("CREATE TABLE attempts ("
                       " uuid TEXT PRIMARY KEY, candidate TEXT NOT NULL, exam INTEGER NOT NULL, bank TEXT NOT NULL,"
                       " started_at TEXT NOT NULL, ended_at TEXT NOT NULL,"
                       " minutes_used INTEGER NOT NULL, score INTEGER NOT NULL, pass_mark INTEGER NOT NULL,"
                       " passed INTEGER NOT NULL, ending TEXT NOT NULL)"),
        QStringLiteral("CREATE TABLE attempt_questions ("
                       " attempt TEXT NOT NULL REFERENCES attempts(uuid) ON DELETE CASCADE,"
                       " position INTEGER NOT NULL, question_id INTEGER NOT NULL,"
                       " ticked TEXT NOT NULL,"
                       " right INTEGER NOT NULL, PRIMARY KEY (attempt, position))"),
        QStringLiteral("CREATE INDEX attempts_by_candidate ON attempts(candidate, ended_at)"),
    };
}

QStringList HistorySchema::upgradeFrom(int version)
{
    switch (version) {
    case 1:
        // Added columns come last in the table; readers name their columns.
        return {
            QStringLiteral("ALTER TABLE attempts ADD COLUMN sent_at TEXT"),
            QStringLiteral("ALTER TABLE attempt_questions ADD COLUMN topic TEXT"),
            QStringLiteral("CREATE INDEX attempts_by_end ON attempts(ended_at)"),
            QStringLiteral("CREATE INDEX attempts_waiting ON attempts(ended_at) WHERE sent_at IS NULL"),
        };
    // Any version other than 1 yields no statements. With CurrentVersion at 2, the store's upgrade
    // loop only ever asks for version 1.
    default:
        return {};
    }
}

// Both names exist in versionOne and in creation alike.
QStringList HistorySchema::tableNames()
{
    return {QStringLiteral("attempts"), QStringLiteral("attempt_questions")};
}
