#pragma once
// The window's scrape endpoint: counts what its watch, scan and guard tell from the start,
// and serves while watch mode runs when the settings say so (read at each start of the watch).
#include <functional>
#include <memory>
#include <string>

#include "core/settings.h"
#include "metrics/metricscollector.h"
#include "metrics/metricsserver.h"

namespace hw {

class CMetricsEndpoint {
 public:
  // settings is read at each start; report gets one line for the output log on each start
  // and on a failure to listen.
  CMetricsEndpoint(CDataTree& store, CWatchMode& watch, CNetworkScan& scan, CArpGuard& guard,
                   std::function<Settings()> settings, std::function<void(const std::string&)> report);
  // The port served on; 0 when not serving.
  uint16_t Port() const { return server_ ? server_->Port() : 0; }

 private:
  void OnWatch(const WatchEvent& e);

  CDataTree& store_;
  std::function<Settings()> settings_;
  std::function<void(const std::string&)> report_;
  CMetricsCounter counter_;
  std::unique_ptr<CMetricsServer> server_;
};

// The settings' address and port as ParseListenAddress reads them ("::1" gets its brackets).
std::optional<ListenAddress> SettingsListenAddress(const Settings& s, std::string& error);

}  // namespace hw
