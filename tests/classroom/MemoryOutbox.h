#pragma once

#include "history/AttemptOutbox.h"

#include <QList>
#include <QSet>

// An outbox in memory, for tests of the sender: it can be told to fail its reads or marks.
class MemoryOutbox final : public AttemptOutbox
{
public:
    void add(const FinishedAttempt &attempt) { m_attempts << attempt; }
    void unmarkAll() { m_sent.clear(); }
    bool isSent(const QUuid &id) const { return m_sent.contains(id); }
    int waitingCount() const { return int(m_attempts.size() - m_sent.size()); }
    const QList<FinishedAttempt> &attempts() const { return m_attempts; }

    bool failMarks = false;
    bool failReads = false;
    int marksTried = 0;

    QList<FinishedAttempt> waitingAttempts(int limit, QString *error) override;
    bool markSent(const QUuid &attempt, QString *error) override;

private:
    QList<FinishedAttempt> m_attempts;
    QSet<QUuid> m_sent;
};
