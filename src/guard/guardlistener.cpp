#include "guard/guardlistener.h"

#include <chrono>

#include "core/result.h"
#include "discovery/neighbourprobe.h"

namespace hw {

namespace {

uint32_t HostOrder(const Ipv4Bytes& a) {
  return uint32_t(a[0]) << 24 | uint32_t(a[1]) << 16 | uint32_t(a[2]) << 8 | a[3];
}

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

bool CHeardSieve::Pass(const ArpSender& sender, int64_t nowMs) {
  const uint32_t address = HostOrder(sender.address);
  const bool groupMac = (sender.mac[0] & 1) != 0;
  const bool zeroMac = sender.mac == MacBytes{};
  if (address == 0 || groupMac || zeroMac || sender.mac == setup_.ownMac) return false;
  if ((address & setup_.mask) != (setup_.network & setup_.mask)) return false;
  if (seen_.size() >= setup_.most) seen_.clear();
  auto [it, first] = seen_.try_emplace(address, Seen{sender.mac, nowMs});
  if (first) return true;
  Seen& seen = it->second;
  if (seen.mac == sender.mac && nowMs - seen.passedMs < setup_.refreshMs) return false;
  seen = {sender.mac, nowMs};
  return true;
}

int32_t RunGuardListener(RunFlag& run, CFrameQueue& queue, CHeardSieve& sieve,
                         std::atomic<uint64_t>& frames, const GuardListenerSinks& sinks) {
  CNeighbourSieve neighbours;
  CPacket packet;
  QueueMessage message;
  while (run.load() && queue.Wait(message) && message.kind != QueueMessage::Kind::Quit) {
    if (message.kind != QueueMessage::Kind::Frame) {
      RecordResult(rc::ScanReceiverQueueFailed);
      continue;
    }
    const std::vector<uint8_t>& frame = message.frame;
    ArpSender sender;
    if (packet.Parse(frame.data(), frame.size()) == 0 && IsArpSender(packet, sender)) {
      frames.fetch_add(1, std::memory_order_relaxed);
      if (sieve.Pass(sender, SteadyMs())) sinks.heard(sender);
    } else if (std::optional<Ipv6Neighbour> n = ParseIpv6Neighbour(frame.data(), frame.size())) {
      if (neighbours.Pass(*n)) sinks.neighbour(*n);
    }
  }
  return 0;
}

}  // namespace hw
