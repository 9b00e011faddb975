#pragma once
// What a scrape reads: the counts of what the watch, the scan and the guard told (kept as
// their events arrive, on the UI thread), and the watched nodes' states read from the store
// on the same thread, under the store's lock, so the watch threads never write what is read.
#include <QObject>
#include <chrono>
#include <optional>

#include "discovery/networkscan.h"
#include "guard/arpguard.h"
#include "metrics/metricstext.h"
#include "model/datatree.h"
#include "watch/watchmode.h"

namespace hw {

class CMetricsCounter : public QObject {
  Q_OBJECT

 public:
  // Counts the object's events from now on; each object must outlive this counter or be
  // destroyed with its connection.
  void Count(CWatchMode& watch);
  void Count(CNetworkScan& scan);
  void Count(CArpGuard& guard);

  const MetricsCounters& Counters() const { return counters_; }

 private:
  void CountWatch(const WatchEvent& e);
  void CountScan(const ScanEvent& e);
  void CountGuard(const GuardEvent& e);

  MetricsCounters counters_;
  std::optional<std::chrono::steady_clock::time_point> lastCycleEnd_;
};

// The snapshot a scrape renders: the watched nodes, their enabled services and the counts.
// On the thread that adds and removes the store's records.
MetricsSnapshot CollectMetrics(const CDataTree& store, const MetricsCounters& counters);

}  // namespace hw
