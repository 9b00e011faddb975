#include "metrics/metricscollector.h"

#include <unordered_map>

#include "core/version.h"
#include "history/eventrecording.h"

namespace hw {
namespace {

using H = HistoryEvent::Kind;

constexpr H kAlarmKinds[] = {H::AddressTakenOver, H::FlipFlop, H::GatewayClaimed, H::OwnAddressClaimed,
                             H::ManyAddresses};

// Counts a row as the history would keep it, so the counters and the history agree.
void CountRow(MetricsCounters& c, const std::optional<HistoryEvent>& row) {
  if (!row) return;
  switch (row->kind) {
    case H::New: ++c.newNodes; break;
    case H::Moved: ++c.moves; break;
    case H::ScanFinished: ++c.scans; break;
    case H::AddressTakenOver:
    case H::FlipFlop:
    case H::GatewayClaimed:
    case H::OwnAddressClaimed:
    case H::ManyAddresses: ++c.alarms[std::string(KindName(row->kind))]; break;
    default: break;
  }
}

}  // namespace

void CMetricsCounter::Count(CWatchMode& watch) {
  connect(&watch, &CWatchMode::Event, this, &CMetricsCounter::CountWatch);
}

void CMetricsCounter::Count(CNetworkScan& scan) {
  connect(&scan, &CNetworkScan::Event, this, &CMetricsCounter::CountScan);
}

void CMetricsCounter::Count(CArpGuard& guard) {
  connect(&guard, &CArpGuard::Event, this, &CMetricsCounter::CountGuard);
}

void CMetricsCounter::CountWatch(const WatchEvent& e) {
  using K = WatchEvent::Kind;
  const auto now = std::chrono::steady_clock::now();
  if (e.kind == K::Started) lastCycleEnd_ = now;
  if (e.kind == K::CycleDone) {
    ++counters_.cycles;
    if (lastCycleEnd_) counters_.cycleSeconds = std::chrono::duration<double>(now - *lastCycleEnd_).count();
    lastCycleEnd_ = now;
  }
  CountRow(counters_, HistoryOf(e, 0));
}

void CMetricsCounter::CountScan(const ScanEvent& e) { CountRow(counters_, HistoryOf(e, 0, 0)); }

void CMetricsCounter::CountGuard(const GuardEvent& e) {
  // Every kind from zero once the guard ran, so that a rate sees the first alarm.
  if (!counters_.guard) {
    counters_.guard = true;
    for (H kind : kAlarmKinds) counters_.alarms.emplace(std::string(KindName(kind)), 0);
  }
  CountRow(counters_, HistoryOf(e, 0));
}

MetricsSnapshot CollectMetrics(const CDataTree& store, const MetricsCounters& counters) {
  MetricsSnapshot s;
  s.version = kVersion;
  s.counters = counters;
  std::unordered_map<int32_t, std::string> serviceNames;
  for (const CItemPScan* service : store.services.Snapshot()) serviceNames.emplace(service->port, service->serviceName);
  const std::vector<CItemNode*> nodes = store.nodes.Snapshot();
  store.ReadLocked([&] {
    size_t watched = 0, items = 0;
    for (const CItemNode* n : nodes) {
      if (n->watchEnabled != 1) continue;
      ++watched;
      items += static_cast<size_t>(n->watchItemCount);
    }
    s.nodes.reserve(watched);
    s.services.reserve(items);
    for (const CItemNode* n : nodes) {
      if (n->watchEnabled != 1) continue;
      ++s.nodesByState[static_cast<size_t>(NodeWatchStatus(*n))];
      const std::string& name = n->computerName.empty() ? n->hostName : n->computerName;
      s.nodes.push_back({n->ipAddress, n->macAddress, name, n->watchState == NodeState::Up, n->lastArpReply});
      for (int32_t i = 0; i < n->watchItemCount; ++i) {
        const WatchItem& item = n->watchItems[i];
        if (item.enabled != 1) continue;
        auto found = serviceNames.find(item.port);
        s.services.push_back({n->ipAddress, item.port, found == serviceNames.end() ? std::string() : found->second,
                              item.state == ItemState::Ok});
      }
    }
  });
  return s;
}

}  // namespace hw
