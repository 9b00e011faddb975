#include "history/availability.h"

#include <algorithm>

namespace hw {
namespace {

std::optional<Availability> StateAfter(HistoryEvent::Kind kind) {
  using K = HistoryEvent::Kind;
  switch (kind) {
    case K::Up:
    case K::ServiceAnswering: return Availability::Up;
    case K::Down: return Availability::Down;
    case K::ServiceStopped: return Availability::ServiceStopped;
    case K::WatchStarted:
    case K::WatchStopped: return Availability::NotWatched;
    // A scan's sighting, or a move, says the node answered once, not that it was watched.
    case K::New:
    case K::Moved:
    case K::ScanFinished: return std::nullopt;
    // A guard's alarm says who claimed an address, not whether the node answers.
    case K::AddressTakenOver:
    case K::FlipFlop:
    case K::GatewayClaimed:
    case K::OwnAddressClaimed:
    case K::ManyAddresses: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::vector<AvailabilitySpan> AvailabilityTimeline(const std::vector<HistoryEvent>& events, int64_t from,
                                                   int64_t to) {
  std::vector<AvailabilitySpan> spans;
  Availability state = Availability::NotWatched;
  int64_t since = from;
  auto close = [&](int64_t until) {
    until = std::min(until, to);
    if (until <= since) return;
    if (!spans.empty() && spans.back().state == state && spans.back().to == since)
      spans.back().to = until;
    else
      spans.push_back({since, until, state});
    since = until;
  };
  for (const HistoryEvent& e : events) {
    std::optional<Availability> next = StateAfter(e.kind);
    if (!next) continue;
    if (e.timeMs > from) close(e.timeMs);
    state = *next;
  }
  close(to);
  return spans;
}

std::optional<double> UpShare(const std::vector<AvailabilitySpan>& timeline, int64_t from, int64_t to) {
  int64_t watched = 0, up = 0;
  for (const AvailabilitySpan& span : timeline) {
    const int64_t length = std::max<int64_t>(0, std::min(span.to, to) - std::max(span.from, from));
    if (span.state == Availability::NotWatched) continue;
    watched += length;
    if (span.state != Availability::Down) up += length;
  }
  if (watched == 0) return std::nullopt;
  return double(up) / double(watched);
}

}  // namespace hw
