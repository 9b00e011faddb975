#include "operations/tcpcheck.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "core/result.h"
#include "core/translation.h"

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Socket waits poll in slices this long, so a cleared run flag ends them promptly.
constexpr int kSliceMs = 50;

Clock::duration ToDuration(Duration d) {
  return std::chrono::seconds(d.seconds) + std::chrono::microseconds(d.microseconds);
}

// The events that arrived on fd before the deadline; 0 on time-out or stop.
short WaitForEvents(int fd, short events, Clock::time_point deadline, const CRunFlag& run) {
  for (;;) {
    if (run.load() == 0) return 0;
    Clock::time_point now = Clock::now();
    if (now >= deadline) return 0;
    // Rounded up, so the last slice reaches the deadline instead of spinning before it.
    auto left = std::chrono::ceil<milliseconds>(deadline - now).count();
    pollfd p{fd, events, 0};
    int n = ::poll(&p, 1, static_cast<int>(std::min<int64_t>(left, kSliceMs)));
    if (n > 0) return p.revents;
    if (n < 0 && errno != EINTR) return POLLERR;
  }
}

std::optional<in_addr> Resolve(const std::string& host, std::string& reason) {
  in_addr address{};
  // inet_aton takes the same forms as the classic inet_addr ("10.1", hex and octal parts).
  if (::inet_aton(host.c_str(), &address)) return address;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int error = ::getaddrinfo(host.c_str(), nullptr, &hints, &found); error != 0) {
    reason = error == EAI_SYSTEM ? std::system_category().message(errno) : ::gai_strerror(error);
    return std::nullopt;
  }
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
  ::freeaddrinfo(found);
  return address;
}

void Receive(int fd, const TcpCheckRequest& request, const CRunFlag& run, std::string& out) {
  const Clock::duration each = ToDuration(request.receiveTimeout);
  const Clock::time_point phaseEnd = Clock::now() + each * kReceivePhaseTimeouts;
  char buffer[kReceivedMax];
  while (out.size() < kReceivedMax) {
    short events = WaitForEvents(fd, POLLIN, std::min(Clock::now() + each, phaseEnd), run);
    if ((events & (POLLIN | POLLHUP | POLLERR)) == 0) break;
    ssize_t n = ::recv(fd, buffer, kReceivedMax - out.size(), 0);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
}

class CSocket {
 public:
  explicit CSocket(int fd) : fd_(fd) {}
  ~CSocket() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> ResolveAddress(const std::string& host, std::string& reason) {
  std::optional<in_addr> address = Resolve(host, reason);
  if (!address) return std::nullopt;
  char text[INET_ADDRSTRLEN];
  return std::string(::inet_ntop(AF_INET, &*address, text, sizeof text));
}

int32_t ConnectResultClass(int error) {
  switch (error) {
    case 0: return 1;
    case ETIMEDOUT: return 2;
    case ECONNREFUSED: return 3;
    default: return 0;
  }
}

std::optional<TcpCheckResult> RunTcpCheck(const TcpCheckRequest& request, const CRunFlag& run) {
  CSocket socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP));
  if (socket.fd() < 0) {
    RecordResult(rc::Failure, Tr("TcpCheck", "socket(AF_INET,SOCK_STREAM,0) で失敗: %1")
                                  .arg(TrArg(std::system_category().message(errno)))
                                  .toStdString());
    return std::nullopt;
  }
  TcpCheckResult result;
  result.port = request.port;
  std::string reason;
  std::optional<in_addr> address = Resolve(request.host.substr(0, 255), reason);
  if (!address) return result;
  std::memcpy(result.address.data(), &address->s_addr, 4);

  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(request.port);
  target.sin_addr = *address;
  int error = 0;
  if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
    error = errno;
    if (error == EINPROGRESS || error == EINTR) {
      Clock::time_point deadline = Clock::now() + ToDuration(request.connectTimeout);
      if (WaitForEvents(socket.fd(), POLLOUT, deadline, run) == 0) {
        result.resultClass = 2;
        return result;
      }
      // A refused connect also shows as writable; only SO_ERROR tells them apart.
      socklen_t length = sizeof error;
      if (::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    }
  }
  result.resultClass = ConnectResultClass(error);
  if (result.resultClass != 1) return result;
  result.connected = 1;
  Receive(socket.fd(), request, run, result.received);
  ::shutdown(socket.fd(), SHUT_RDWR);
  return result;
}

}  // namespace hw
