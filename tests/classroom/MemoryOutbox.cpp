/*
 * Stores attempts and the set of sent IDs in memory. waitingAttempts returns, in the order they
 * were added, up to `limit` attempts not yet marked, and markSent records an ID; each returns a
 * fixed error when its flag is set.
 */
#include "MemoryOutbox.h"

QList<FinishedAttempt> MemoryOutbox::waitingAttempts(int limit, QString *error)
{
    if (failReads) {
        *error = QStringLiteral("the history file is locked");
        return {};
    }
    QList<FinishedAttempt> waiting;
    for (const FinishedAttempt &attempt : std::as_const(m_attempts)) {
        // The limit is tested before each append, so a limit of 0 or less returns nothing.
        if (waiting.size() >= limit)
            break;
        if (!m_sent.contains(attempt.id))
            waiting << attempt;
    }
    return waiting;
}

bool MemoryOutbox::markSent(const QUuid &attempt, QString *error)
{
    // Counted before the failure test, so failed marks are counted too.
    ++marksTried;
    if (failMarks) {
        *error = QStringLiteral("the history file is read-only");
        return false;
    }
    m_sent.insert(attempt);
    return true;
}
