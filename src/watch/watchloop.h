#pragma once
// The watch loop: cycle after cycle, one ARP request per watched node and one TCP check per
// enabled watch item, the cycle-end countdown, then the idle phase. It works on a snapshot of
// the watched nodes and reports every result by notification, so the UI thread applies it to
// the live records it finds by address.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/clock.h"
#include "core/settings.h"
#include "model/datatree.h"
#include "net/frames.h"
#include "net/framedevice.h"

namespace hw {

// The interface the loop sends on.
struct WatchLoopPlan {
  std::string device;
  MacBytes sourceMac{};
  Ipv4Bytes sourceAddress{};
  int32_t promiscuous = 0;
};

struct WatchCheckOutcome {
  int32_t resultClass = 0;  // 0 other failure, 1 connected, 2 time-out, 3 refused
  std::string received;     // what the service sent first
};

// One TCP check, run to its end on the loop's thread; it ends early once run is cleared.
// No outcome when the check could not run at all: the item keeps its state.
using WatchCheck = std::function<std::optional<WatchCheckOutcome>(
    const std::string& address, uint16_t port, const Settings& settings, const CRunFlag& run)>;

struct WatchLoopSeams {
  CDataTree& store;
  IFrameDeviceOpener& devices;
  IClock& clock;
  WatchCheck check;
  std::function<Settings()> settings;  // read at each use, as the settings dialog may change them
};

// The loop's body: 0, or 0x80033003 when the interface did not open, or 0x80033004 when a
// request could not be sent in some cycle. Posts UM_STRIP_BAR, UM_STRIP_LINE1/2, UM_STRIP_STEP,
// UM_WATCH_TCP_RESULT, UM_WATCH_NODE_CHANGED, and (through the countdown) UM_NODE_OFFLINE.
int32_t RunWatchLoop(CRunFlag& run, const WatchLoopPlan& plan, const WatchLoopSeams& seams);

}  // namespace hw
