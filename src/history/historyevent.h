#pragma once
// One entry of the event history: what changed, when, and for which node. Texts are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hw {

struct HistoryEvent {
  enum class Kind {
    Up,
    Down,
    ServiceStopped,
    ServiceAnswering,
    Moved,         // detail: the old address
    New,
    WatchStarted,
    WatchStopped,
    ScanFinished,  // detail: the count of nodes that answered
    // The ARP guard's alarms; mac: the MAC that claimed the address, detail: the other MAC
    // (many-addresses: the count of addresses).
    AddressTakenOver,
    FlipFlop,
    GatewayClaimed,
    OwnAddressClaimed,
    ManyAddresses,
  };
  int64_t timeMs = 0;  // milliseconds since the epoch, UTC
  Kind kind = Kind::Up;
  std::string address;
  std::string mac;
  std::string detail;  // the port of a service, the old address of a move, a scan's count
  bool operator==(const HistoryEvent&) const = default;
};

// The kind's name as stored and printed ("up", "service-stopped", "watch-started", ...).
std::string_view KindName(HistoryEvent::Kind kind);
std::optional<HistoryEvent::Kind> KindFromName(std::string_view name);

int64_t NowMs();

}  // namespace hw
