#pragma once
// The guard's frame consumer: takes the senders of the ARP frames the capture hears and passes
// on those worth the UI thread's time.
#include <atomic>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "net/frames.h"
#include "net/ipv6frames.h"
#include "net/threadmanager.h"

namespace hw {

// Which heard senders go on: a new address, another MAC at an address, or the same pair again
// once refreshMs have passed (a last-seen time needs no finer step). Left out: the machine's
// own frames, probes (sender 0.0.0.0), group or zero MACs and senders outside the segment.
class CHeardSieve {
 public:
  struct Setup {
    MacBytes ownMac{};
    uint32_t network = 0;  // host order; with mask 0 every address is in the segment
    uint32_t mask = 0;
    int64_t refreshMs = 1000;
    size_t most = 65536;  // addresses remembered; a flood beyond it starts the table again
  };
  explicit CHeardSieve(Setup setup) : setup_(setup) {}
  bool Pass(const ArpSender& sender, int64_t nowMs);

 private:
  struct Seen {
    MacBytes mac;
    int64_t passedMs;
  };
  Setup setup_;
  std::unordered_map<uint32_t, Seen> seen_;
};

// What the listener hands on, on its own thread.
struct GuardListenerSinks {
  std::function<void(const ArpSender&)> heard;  // a sender the sieve passed
  std::function<void(const Ipv6Neighbour&)> neighbour;  // each IPv6 neighbour pair once
};

// The consumer body: hands on each sender the sieve passes and each neighbour pair, counting
// every ARP frame in frames, until the quit message, the queue's end or a cleared run flag.
int32_t RunGuardListener(RunFlag& run, CFrameQueue& queue, CHeardSieve& sieve,
                         std::atomic<uint64_t>& frames, const GuardListenerSinks& sinks);

}  // namespace hw
