#include "discovery/neighbourprobe.h"

#include <algorithm>
#include <chrono>

#include "core/result.h"

namespace hw {

bool CNeighbourBook::Add(const Ipv6Neighbour& neighbour) {
  std::lock_guard lock(mutex_);
  if (heard_.size() >= kMaxEntries || std::find(heard_.begin(), heard_.end(), neighbour) != heard_.end())
    return false;
  heard_.push_back(neighbour);
  return true;
}

std::vector<Ipv6Bytes> CNeighbourBook::Addresses() const {
  std::lock_guard lock(mutex_);
  std::vector<Ipv6Bytes> addresses;
  for (const Ipv6Neighbour& n : heard_)
    if (std::find(addresses.begin(), addresses.end(), n.address) == addresses.end())
      addresses.push_back(n.address);
  return addresses;
}

bool CNeighbourSieve::Pass(const Ipv6Neighbour& neighbour) {
  if (seen_.size() >= most_) seen_.clear();
  return seen_.emplace(neighbour.address, neighbour.mac).second;
}

namespace {

bool Send(IFrameDevice& device, const std::vector<uint8_t>& frame) {
  return device.Send(frame.data(), frame.size()) == 0;
}

}  // namespace

int32_t SendNeighbourProbes(const NeighbourProbePlan& plan, IFrameDevice& device) {
  for (const Ipv6Bytes& source : plan.sources)
    if (!Send(device, BuildAllNodesEcho(plan.mac, source)) ||
        !Send(device, BuildAllNodesInvalidOption(plan.mac, source)))
      return RecordResult(rc::SenderSendFailed);
  return 0;
}

int32_t SolicitNeighbours(RunFlag& run, const NeighbourProbePlan& plan, IFrameDevice& device,
                          IClock& clock, IClock::TimePoint probesSent) {
  if (!clock.WaitUntil(run, probesSent + std::chrono::milliseconds(plan.listenMs))) return 0;
  const std::vector<Ipv6Bytes>& own = plan.sources;
  for (const Ipv6Bytes& target : plan.book->Addresses()) {
    if (!run.load()) break;
    if (std::find(own.begin(), own.end(), target) != own.end()) continue;
    if (!Send(device, BuildNeighbourSolicitation(plan.mac, own.front(), target)))
      return RecordResult(rc::SenderSendFailed);
  }
  return 0;
}

}  // namespace hw
