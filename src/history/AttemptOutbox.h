#pragma once

#include "FinishedAttempt.h"

#include <QList>
#include <QUuid>

// The attempts recorded locally that a class server has not yet confirmed. The history store
// keeps them; the sender takes them from here and marks each one once the server holds it.
class AttemptOutbox
{
public:
    virtual ~AttemptOutbox() = default;

    // Oldest first, at most `limit`. An error leaves `error` set and returns what was read.
    virtual QList<FinishedAttempt> waitingAttempts(int limit, QString *error) = 0;
    // False with `error` set where the mark could not be stored; the attempt is then sent again
    // later, which the server's UUID key makes harmless.
    virtual bool markSent(const QUuid &attempt, QString *error) = 0;
};
