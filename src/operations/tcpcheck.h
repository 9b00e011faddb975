#pragma once
// One TCP check: a non-blocking connect and what the service sends first. The port scan runs
// many at once; the watch runs one at a time with its own time-outs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/runflag.h"
#include "core/settings.h"

namespace hw {

inline constexpr size_t kReceivedMax = 1023;

// The whole receive phase lasts at most this many receive time-outs: a service that trickles
// one byte just inside each wait would otherwise hold the check, and a stop, for minutes.
inline constexpr int kReceivePhaseTimeouts = 4;

// The outcome of one check.
struct TcpCheckResult {
  int32_t connected = 0;    // 1 when the connect succeeded
  int32_t resultClass = 0;  // 0 other failure, 1 connected, 2 time-out, 3 refused
  std::array<uint8_t, 4> address{};  // network byte order; zero when the host did not resolve
  uint16_t port = 0;                 // host byte order
  std::string received;              // what the service sent first, at most 1023 bytes
};

struct TcpCheckRequest {
  std::string host;  // dotted IPv4 text or a host name, at most 255 characters
  uint16_t port = 0;
  Duration connectTimeout{1, 500000};
  Duration receiveTimeout{0, 500000};
};

// Runs one check. None when no socket could be created (the failure is logged, no box is
// raised from a worker). A host that does not resolve gives class 0 with a zero address.
// Every wait ends within about 50 ms of run being cleared; a check stopped before its connect
// completed reports a time-out.
std::optional<TcpCheckResult> RunTcpCheck(const TcpCheckRequest& request, const CRunFlag& run);

// The dotted IPv4 address of a dotted address (inet_aton's forms) or of a host name; none, with
// the resolver's reason, when a name does not resolve.
std::optional<std::string> ResolveAddress(const std::string& host, std::string& reason);

// The result class of a connect that failed or completed with this errno (0 = connected).
int32_t ConnectResultClass(int error);

}  // namespace hw
