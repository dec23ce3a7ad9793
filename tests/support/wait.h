// Waiting on what another process does (takes a lock, writes a file whole, ends) without
// guessing how long it takes: the condition is polled until it holds. The ceiling only ends a
// wait that would otherwise hang, far above what the slowest machine needs.
#pragma once

#include <QDeadlineTimer>
#include <QThread>

namespace testsupport {

inline constexpr int kHangCeilingMs = 120000;

// True once `condition` holds; false only when the ceiling passed first.
template <typename Condition>
bool waitUntil(Condition condition, int ceilingMs = kHangCeilingMs)
{
    const QDeadlineTimer ceiling(ceilingMs);
    while (!condition()) {
        if (ceiling.hasExpired())
            return condition();
        QThread::msleep(5);
    }
    return true;
}

}  // namespace testsupport
