#pragma once
// The IPv6 stage of the sweep: the two probes to all nodes on the link, a pause while the
// answers come in, then a neighbour solicitation for every address heard, so that each is
// tied to the MAC that answers for it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/clock.h"
#include "net/framedevice.h"
#include "net/ipv6frames.h"
#include "net/threadmanager.h"

namespace hw {

// The neighbours a scan heard, shared by its reply processor (which adds) and the probe
// (which reads the addresses to solicit). Bounded, so a flood of made-up senders cannot grow it.
class CNeighbourBook {
 public:
  static constexpr size_t kMaxEntries = 4096;
  // True when the pair is new and was kept.
  bool Add(const Ipv6Neighbour& neighbour);
  // Every address heard, once each, in the order heard.
  std::vector<Ipv6Bytes> Addresses() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Ipv6Neighbour> heard_;
};

struct NeighbourProbePlan {
  MacBytes mac{};
  // The interface's own IPv6 addresses, link-local first: the probes go out from each, so
  // hosts answer from their addresses of the same scope; solicitations from the first.
  // Empty: no IPv6 stage.
  std::vector<Ipv6Bytes> sources;
  std::shared_ptr<CNeighbourBook> book;
  int32_t listenMs = 1000;
};

// Sends the probes, waits listenMs and solicits what the book then holds (the interface's
// own addresses aside). 0, or rc::SenderSendFailed when a frame did not go out. A stop ends
// the pause and the stage at once.
int32_t RunNeighbourProbe(RunFlag& run, const NeighbourProbePlan& plan, IFrameDevice& device,
                          IClock& clock);

}  // namespace hw
