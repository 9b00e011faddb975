#include "history/eventrecording.h"

namespace hw {

std::optional<HistoryEvent> HistoryOf(const WatchEvent& e, int64_t timeMs) {
  using W = WatchEvent::Kind;
  using H = HistoryEvent::Kind;
  HistoryEvent row{timeMs, H::Up, e.address, e.mac, {}};
  switch (e.kind) {
    case W::Up: row.kind = H::Up; break;
    case W::Down: row.kind = H::Down; break;
    case W::ServiceStopped: row.kind = H::ServiceStopped; break;
    case W::ServiceAnswering: row.kind = H::ServiceAnswering; break;
    case W::Moved: row.kind = H::Moved; break;
    case W::New: row.kind = H::New; break;
    case W::Started: row.kind = H::WatchStarted; break;
    case W::Stopped: row.kind = H::WatchStopped; break;
    case W::NodeChanged:
    case W::Ipv6Found:
    case W::CycleDone: return std::nullopt;
  }
  if (e.kind == W::ServiceStopped || e.kind == W::ServiceAnswering) row.detail = std::to_string(e.port);
  if (e.kind == W::Moved) row.detail = e.oldAddress;
  return row;
}

std::optional<HistoryEvent> HistoryOf(const ScanEvent& e, int newNodes, int64_t timeMs) {
  using S = ScanEvent::Kind;
  using H = HistoryEvent::Kind;
  if (e.finished) return HistoryEvent{timeMs, H::ScanFinished, {}, {}, std::to_string(newNodes)};
  if (e.kind == S::New) return HistoryEvent{timeMs, H::New, e.address, e.mac, {}};
  if (e.kind == S::Moved) return HistoryEvent{timeMs, H::Moved, e.address, e.mac, e.oldAddress};
  return std::nullopt;
}

std::optional<HistoryEvent> HistoryOf(const GuardEvent& e, int64_t timeMs) {
  using G = GuardEvent::Kind;
  using H = HistoryEvent::Kind;
  switch (e.kind) {
    case G::New: return HistoryEvent{timeMs, H::New, e.address, e.mac, {}};
    case G::Moved: return HistoryEvent{timeMs, H::Moved, e.address, e.mac, e.oldAddress};
    case G::Started:
    case G::Ipv6Found:
    case G::Stopped: return std::nullopt;
    case G::Alarm: break;
  }
  const GuardAlarm& a = e.alarm;
  HistoryEvent row{timeMs, H::AddressTakenOver, a.address, a.mac, a.otherMac};
  switch (a.kind) {
    case GuardAlarmKind::AddressTakenOver: row.kind = H::AddressTakenOver; break;
    case GuardAlarmKind::FlipFlop: row.kind = H::FlipFlop; break;
    case GuardAlarmKind::GatewayClaimed: row.kind = H::GatewayClaimed; break;
    case GuardAlarmKind::OwnAddressClaimed: row.kind = H::OwnAddressClaimed; break;
    case GuardAlarmKind::ManyAddresses:
      row.kind = H::ManyAddresses;
      row.detail = std::to_string(a.addresses);
      break;
  }
  return row;
}

void AttachHistory(CHistoryWriter& writer, CWatchMode& watch) {
  QObject::connect(&watch, &CWatchMode::Event, [&writer](const WatchEvent& e) {
    if (std::optional<HistoryEvent> row = HistoryOf(e, NowMs())) writer.Record(std::move(*row));
  });
}

void AttachHistory(CHistoryWriter& writer, CNetworkScan& scan) {
  QObject::connect(&scan, &CNetworkScan::Event, [&writer, &scan](const ScanEvent& e) {
    if (std::optional<HistoryEvent> row = HistoryOf(e, scan.NewNodeCount(), NowMs()))
      writer.Record(std::move(*row));
  });
}

void AttachHistory(CHistoryWriter& writer, CArpGuard& guard) {
  QObject::connect(&guard, &CArpGuard::Event, [&writer](const GuardEvent& e) {
    if (std::optional<HistoryEvent> row = HistoryOf(e, NowMs())) writer.Record(std::move(*row));
  });
}

}  // namespace hw
