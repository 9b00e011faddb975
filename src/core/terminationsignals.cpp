#include "core/terminationsignals.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace hw {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
int g_pipe[2] = {-1, -1};

void OnSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(g_pipe[1], &byte, 1);  // a full pipe has news enough
  errno = saved;
}

}  // namespace

CTerminationSignals::CTerminationSignals() {
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  installed_ = true;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &action, &former_[i]);
}

CTerminationSignals::~CTerminationSignals() {
  if (!installed_) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &former_[i], nullptr);
  notifier_.reset();
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void CTerminationSignals::Connect(QObject* context, std::function<void()> onSignal) {
  if (!installed_) return;
  notifier_ = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, context,
                   [onSignal = std::move(onSignal)] {
                     char bytes[64];
                     while (read(g_pipe[0], bytes, sizeof bytes) > 0) {
                     }
                     onSignal();
                   });
}

}  // namespace hw
