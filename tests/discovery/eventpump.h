#pragma once
// Runs the UI thread's event loop until a condition holds, for tests that post notifications.
#include <QCoreApplication>
#include <QThread>
#include <chrono>

#include "support/qtapp.h"

namespace hw::test {

template <class Pred>
bool PumpUntil(Pred done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  App();
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(1);
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return true;
}

}  // namespace hw::test
