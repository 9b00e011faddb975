#pragma once
// Which of the watch's and the scan's events the history keeps, as history rows.
#include <optional>

#include "discovery/networkscan.h"
#include "guard/arpguard.h"
#include "history/historyevent.h"
#include "history/historywriter.h"
#include "watch/watchmode.h"

namespace hw {

// The row for a change of state; none for the watch's progress events.
std::optional<HistoryEvent> HistoryOf(const WatchEvent& e, int64_t timeMs);
// The row for a new or moved node, or for a scan's end with the count of new nodes it found.
std::optional<HistoryEvent> HistoryOf(const ScanEvent& e, int newNodes, int64_t timeMs);
// The row for a guard's new node, move or alarm (the claiming MAC, and the other in detail).
std::optional<HistoryEvent> HistoryOf(const GuardEvent& e, int64_t timeMs);

// Records the rows of the object's events in the writer, before the listeners connected
// later hear of them. The writer must outlive the object.
void AttachHistory(CHistoryWriter& writer, CWatchMode& watch);
void AttachHistory(CHistoryWriter& writer, CNetworkScan& scan);
void AttachHistory(CHistoryWriter& writer, CArpGuard& guard);

}  // namespace hw
