/*
 * Alternates between asking the condition and sleeping in the thread's event loop until something
 * arrives.
 */
#include "keyring/KeyringWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

bool WaitUntil(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& done,
               const KeyringClock& now) {
    // The timer ends each wait for events at the deadline at the latest.
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    deadlineTimer.setTimerType(Qt::PreciseTimer);
    // Asked before the clock, so a condition already met succeeds even past the deadline.
    while (!done()) {
        // Rounded up, so 0.4 ms left waits 1 ms rather than counting as 0 and giving up early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now());
        if (left.count() <= 0)
            return false;
        deadlineTimer.start(left);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    return true;
}
