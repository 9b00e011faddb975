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

struct WatchLoopSeams {
  CDataTree& store;
  IFrameDeviceOpener& devices;
  IClock& clock;
  WatchCheck check;
  std::function<Settings()> settings;  // read at each use, as the settings dialog may change them
};

// The loop's body: 0, or rc::SenderOpenFailed when the interface did not open, or
// rc::SenderSendFailed when a request could not be sent in some cycle. Posts UM_STRIP_BAR, UM_STRIP_LINE1/2, UM_STRIP_STEP,
// UM_WATCH_TCP_RESULT, UM_WATCH_NODE_CHANGED, UM_WATCH_CYCLE_DONE and (through the countdown)
// UM_NODE_OFFLINE.
int32_t RunWatchLoop(CRunFlag& run, const WatchLoopPlan& plan, const WatchLoopSeams& seams);

}  // namespace hw
