#pragma once
// The ARP sender: one broadcast request to every host address of the sweep, in ascending
// order, paced, on a send handle of its own.
#include <cstdint>
#include <functional>
#include <string>

#include "core/clock.h"
#include "discovery/neighbourprobe.h"
#include "net/framedevice.h"
#include "net/frames.h"
#include "net/threadmanager.h"

namespace hw {

// What the sender tells, on its own thread; nothing unless set.
struct ArpSweepReports {
  std::function<void()> step = [] {};  // a request other than the last went out
  std::function<void(bool stoppedEarly, int32_t result)> done = [](bool, int32_t) {};
};

struct ArpSweepPlan {
  std::string device;     // capture device to send on
  MacBytes sourceMac{};   // the adapter's hardware address
  Ipv4Bytes sourceAddress{};
  uint32_t base = 0;      // network address, host order
  uint32_t count = 0;     // host addresses base+1 .. base+count
  int32_t delayMs = 15;   // ARP_DELAY, read once when the sender starts
  int32_t tailMs = 500;   // late replies still arrive through the capture
  int32_t promiscuous = 0;
  std::reference_wrapper<IClock> clock = SystemClock();  // paces and ends the sweep
  NeighbourProbePlan ipv6;  // probes before the requests, solicitations after; none without sources
  ArpSweepReports reports;
};

// The sender's body. Reports a step after each request but the last, one after the IPv6
// solicitations when the interface has IPv6 addresses, and its end (stopped-early
// flag, result) as its last act; returns the result: 0,
// rc::SenderOpenFailed (device did not open) or rc::SenderSendFailed (a request did not go
// out). A stop ends the pacing and the tail wait at once.
int32_t RunArpSender(RunFlag& run, const ArpSweepPlan& plan, IFrameDeviceOpener& opener);

}  // namespace hw
