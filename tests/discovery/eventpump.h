#pragma once
// Runs the UI thread's event loop until a condition holds, for tests that post notifications.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "support/qtapp.h"

namespace hw::test {

// What the condition looks at changes only in handlers of posted events, so the loop sleeps
// until the next event arrives; the timer wakes it once the time is up.
template <class Pred>
bool PumpUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  App();
  QDeadlineTimer deadline(limit);
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // A timer may still fire a little early; it is armed again for what is left.
    if (!wake.isActive()) wake.start(std::max<qint64>(1, deadline.remainingTime()));
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return true;
}

// The same, for long runs: sleeps until the next event instead of polling, and looks at done()
// after each wake-up (at least every 20 ms).
template <class Pred>
bool WaitForEvents(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(120)) {
  App();
  QTimer tick;
  tick.start(20);
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

}  // namespace hw::test
