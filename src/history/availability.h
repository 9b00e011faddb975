#pragma once
// A node's availability from its history: which state it was in over a span of time, and the
// share of the watched time it answered.
#include <cstdint>
#include <optional>
#include <vector>

#include "history/historyevent.h"

namespace hw {

enum class Availability { NotWatched, Up, Down, ServiceStopped };

struct AvailabilitySpan {
  int64_t from = 0, to = 0;
  Availability state = Availability::NotWatched;
  bool operator==(const AvailabilitySpan&) const = default;
};

// The node's states over [from, to) from its rows and the watch's own rows, oldest first; a
// state holds from its row to the next. Before its first row, and from a watch's start or stop
// to the node's next watch row, a node was not watched; a new node's or a move's row changes
// nothing.
std::vector<AvailabilitySpan> AvailabilityTimeline(const std::vector<HistoryEvent>& events, int64_t from,
                                                   int64_t to);

// The share (0..1) of the watched time in [from, to) the node answered (a stopped service
// still answers); none when it was not watched then.
std::optional<double> UpShare(const std::vector<AvailabilitySpan>& timeline, int64_t from, int64_t to);

}  // namespace hw
