/*
 * Paces the engine's retries on a locked database against a global timeout and tells one
 * registered observer when a wait starts and ends. The waiting flag makes each wait reported once,
 * however many retries it takes.
 */
#include "LockWait.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <numeric>
#include <thread>

namespace {

int g_timeoutMs = LockWait::DefaultTimeoutMs;
bool g_waiting = false;

std::function<void(bool)> &observerSlot()
{
    static std::function<void(bool)> observer;
    return observer;
}

// The engine's own pacing: short naps first, so that a lock let go at once costs little.
constexpr int Naps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int NapCount = int(std::size(Naps));

// Total milliseconds slept before this attempt: attempt 3 gives 1+2+5 = 8. Past the table every
// nap is 100, so attempt 14 gives 328 + 2*100 = 528.
int waitedBefore(int attempt)
{
    if (attempt < NapCount)
        return std::accumulate(Naps, Naps + attempt, 0);
    return std::accumulate(Naps, Naps + NapCount, 0) + (attempt - NapCount) * Naps[NapCount - 1];
}

} // namespace

void LockWait::setTimeout(int milliseconds)
{
    g_timeoutMs = milliseconds;
}

void LockWait::setObserver(std::function<void(bool)> observer)
{
    observerSlot() = std::move(observer);
}

const std::function<void(bool)> &LockWait::observer()
{
    return observerSlot();
}

int LockWait::retry(void *, int attempt)
{
    const int waited = waitedBefore(attempt);
    if (waited >= g_timeoutMs)
        return 0;
    if (!g_waiting) {
        g_waiting = true;
        if (observerSlot())
            observerSlot()(true);
    }
    // The last nap is cut so the total meets the timeout exactly: with 5000, attempt 58 has waited
    // 4928 and naps 72, and attempt 59 gives up.
    const int nap = std::min(Naps[std::min(attempt, NapCount - 1)], g_timeoutMs - waited);
    std::this_thread::sleep_for(std::chrono::milliseconds(nap));
    return 1;
}

void LockWait::finished()
{
    if (!g_waiting)
        return;
    g_waiting = false;
    if (observerSlot())
        observerSlot()(false);
}
