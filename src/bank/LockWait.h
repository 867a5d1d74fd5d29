#pragma once

#include <functional>

// The wait of a statement for another program's lock: bounded, and told to whoever shows the
// candidate that the program is waiting (true as it starts, false once the statement is done).
class LockWait final
{
public:
    static constexpr int DefaultTimeoutMs = 5000;

    static void setTimeout(int milliseconds);
    static void setObserver(std::function<void(bool waiting)> observer);
    static const std::function<void(bool waiting)> &observer();

    // The engine's busy handler: nonzero to try again after a nap, 0 to give up.
    static int retry(void *, int attempt);
    // A statement has returned from the engine; a wait it began is over.
    static void finished();
};
