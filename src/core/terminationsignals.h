#pragma once
// SIGINT, SIGTERM and SIGHUP as events of the event loop: the handler only writes a byte to a
// pipe, which the loop reads. Installed at construction, so that a signal that comes before the
// loop runs waits in the pipe instead of ending the program.
#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>

namespace hw {

class CTerminationSignals {
 public:
  // One at a time; the former handlers come back when it goes.
  CTerminationSignals();
  ~CTerminationSignals();
  CTerminationSignals(const CTerminationSignals&) = delete;
  CTerminationSignals& operator=(const CTerminationSignals&) = delete;

  // Once the application exists: calls onSignal on context's thread for each signal caught,
  // those caught before included.
  void Connect(QObject* context, std::function<void()> onSignal);

 private:
  bool installed_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
  struct sigaction former_[3] = {};
};

}  // namespace hw
