#pragma once
// The IPv6 stage of the sweep: the two probes to all nodes on the link as the sweep begins,
// so that the answers come in while the ARP requests go out; then, once the requests are done
// and the pause after the probes is over, a neighbour solicitation for every address heard,
// so that each is tied to the MAC that answers for it.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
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

// The pairs heard while watching or guarding, each passed on once (on the consumer's thread
// alone). A flood of made-up senders beyond `most` starts the table again rather than grow it
// or stop passing new pairs.
class CNeighbourSieve {
 public:
  explicit CNeighbourSieve(size_t most = 4096) : most_(most) {}
  bool Pass(const Ipv6Neighbour& neighbour);

 private:
  size_t most_;
  std::set<std::pair<Ipv6Bytes, MacBytes>> seen_;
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

// Sends the probes from every source: 0, or rc::SenderSendFailed when a frame did not go out.
int32_t SendNeighbourProbes(const NeighbourProbePlan& plan, IFrameDevice& device);

// Waits until listenMs after probesSent and solicits what the book then holds (the
// interface's own addresses aside). 0, or rc::SenderSendFailed when a frame did not go out.
// A stop ends the pause and the stage at once.
int32_t SolicitNeighbours(RunFlag& run, const NeighbourProbePlan& plan, IFrameDevice& device,
                          IClock& clock, IClock::TimePoint probesSent);

}  // namespace hw
