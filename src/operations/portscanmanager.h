#pragma once
// The port-scan manager's body: up to maxThreads TCP checks at once over the enabled services,
// started in container order and at least `spacing` apart.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/settings.h"
#include "model/records.h"
#include "operations/tcpcheck.h"

namespace hw {

struct PortScanJob {
  std::string target;  // at most 255 characters
  int32_t maxThreads = 50;
  Duration connectTimeout{1, 500000};
  Duration receiveTimeout{0, 500000};
  std::chrono::milliseconds spacing{15};
};

struct PortScanRun {
  bool stoppedEarly = false;  // some enabled service was never started
  int started = 0;            // checks started (each reported one result unless its socket failed)
};

// One check; RunTcpCheck unless a test puts another in.
using TcpCheckFunction =
    std::function<std::optional<TcpCheckResult>(const TcpCheckRequest&, const CRunFlag&)>;
// Receives each result on the check's own thread.
using TcpCheckSink = std::function<void(TcpCheckResult&&)>;

// Runs the scan until every enabled service has been started or run is cleared, then waits
// for every check still running (they end within ~50 ms of a stop) before it returns, so no
// result comes after the return. Any slot count works.
PortScanRun RunPortScanManager(const CRunFlag& run, const PortScanJob& job,
                               const std::vector<CItemPScan>& services, IClock& clock,
                               const TcpCheckFunction& check, const TcpCheckSink& sink);

}  // namespace hw
