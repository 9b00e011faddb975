#pragma once
// The watch loop: cycle after cycle, one ARP request per watched node and one TCP check per
// enabled watch item, the cycle-end countdown, then the idle phase. It works on a snapshot of
// the watched nodes and reports every result through its report callbacks, so the UI thread
// applies it to the live records it finds by address.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/settings.h"
#include "model/datatree.h"
#include "net/frames.h"
#include "net/framedevice.h"
#include "operations/tcpcheck.h"

namespace hw {

// The interface the loop sends on.
struct WatchLoopPlan {
  std::string device;
  MacBytes sourceMac{};
  Ipv4Bytes sourceAddress{};
  int32_t promiscuous = 0;
};

// One TCP check, run to its end on the loop's thread (RunTcpCheck, or a fake in tests); it
// ends early once run is cleared. None when the check could not run: the item keeps its state.
using WatchCheck =
    std::function<std::optional<TcpCheckResult>(const TcpCheckRequest& request, const CRunFlag& run)>;

// The progress strip's bar: range low..high, position, and what one step adds.
struct WatchBar {
  int low = 0;
  int high = 0;
  int position = 0;
  int step = 1;
};

// What the loop reports, each called on the loop's thread in the order it happens.
struct WatchLoopReports {
  std::function<void(const WatchBar& bar)> bar;
  std::function<void(const std::string& text)> line1;  // what the loop is doing now
  std::function<void()> line2Cleared;                  // the latest result is old
  std::function<void()> stepped;                       // the bar moves one step
  std::function<void(const TcpCheckResult& result)> tcpResult;
  std::function<void(const std::string& ip)> nodeChecked;  // the node's turn in this cycle ended
  std::function<void(const std::string& ip)> nodeOffline;  // its countdown of misses ran out
  std::function<void()> cycleDone;  // after the countdown, or after finding nothing to watch
};

struct WatchLoopSeams {
  CDataTree& store;
  IFrameDeviceOpener& devices;
  IClock& clock;
  WatchCheck check;
  std::function<Settings()> settings;  // read at each use, as the settings dialog may change them
  WatchLoopReports report;
};

// The loop's body: 0, or rc::SenderOpenFailed when the interface did not open, or
// rc::SenderSendFailed when a request could not be sent in some cycle.
int32_t RunWatchLoop(CRunFlag& run, const WatchLoopPlan& plan, const WatchLoopSeams& seams);

}  // namespace hw
