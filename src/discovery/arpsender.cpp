#include "discovery/arpsender.h"

#include <chrono>

#include "core/result.h"

namespace hw {
namespace {

Ipv4Bytes HostToBytes(uint32_t host) {
  return {uint8_t(host >> 24), uint8_t(host >> 16), uint8_t(host >> 8), uint8_t(host)};
}

// Sends base+1 .. base+count while run stays set; returns the index reached and the result.
uint32_t SendRequests(RunFlag& run, const ArpSweepPlan& plan, IFrameDevice& device,
                      int32_t& result) {
  CPacer pacer(plan.clock, std::chrono::milliseconds(plan.delayMs));
  uint32_t i = 1;
  ArpFrame frame = BuildArpRequest(plan.sourceMac, plan.sourceAddress, HostToBytes(plan.base + i));
  while (run.load()) {
    if (device.Send(frame.data(), frame.size()) != 0) {
      result = RecordResult(rc::SenderSendFailed);
      break;
    }
    if (i >= plan.count) break;
    // The next request is built while this one is on the wire.
    frame = BuildArpRequest(plan.sourceMac, plan.sourceAddress, HostToBytes(plan.base + i + 1));
    pacer.Wait(run);  // a stop ends the wait; the loop test then ends the sweep
    ++i;
    plan.reports.step();
  }
  return i;
}

}  // namespace

int32_t RunArpSender(RunFlag& run, const ArpSweepPlan& plan, IFrameDeviceOpener& opener) {
  int32_t result = 0;
  uint32_t i = 1;
  std::string error;
  if (std::unique_ptr<IFrameDevice> device = opener.Open(plan.device, plan.promiscuous, error)) {
    const bool ipv6 = !plan.ipv6.sources.empty();
    const IClock::TimePoint probesSent = plan.clock.get().Now();
    if (ipv6) result = SendNeighbourProbes(plan.ipv6, *device);
    if (result == 0) i = SendRequests(run, plan, *device, result);
    if (result == 0 && i >= plan.count && ipv6) {
      result = SolicitNeighbours(run, plan.ipv6, *device, plan.clock, probesSent);
      plan.reports.step();
    }
    plan.clock.get().WaitFor(run, std::chrono::milliseconds(plan.tailMs));
  } else {
    result = RecordResult(rc::SenderOpenFailed, error + ": " + plan.device);
  }
  plan.reports.done(i < plan.count, result);
  return result;
}

}  // namespace hw
