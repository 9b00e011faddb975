#include "metrics/metricsendpoint.h"

#include "core/translation.h"

namespace hw {

std::optional<ListenAddress> SettingsListenAddress(const Settings& s, std::string& error) {
  const std::string& host = s.metricsAddress;
  const bool bare6 = host.find(':') != std::string::npos && host.front() != '[';
  return ParseListenAddress((bare6 ? "[" + host + "]" : host) + ":" + std::to_string(s.metricsPort), error);
}

CMetricsEndpoint::CMetricsEndpoint(CDataTree& store, CWatchMode& watch, CNetworkScan& scan, CArpGuard& guard,
                                   std::function<Settings()> settings,
                                   std::function<void(const std::string&)> report)
    : store_(store), settings_(std::move(settings)), report_(std::move(report)) {
  counter_.Count(watch);
  counter_.Count(scan);
  counter_.Count(guard);
  QObject::connect(&watch, &CWatchMode::Event, &counter_, [this](const WatchEvent& e) { OnWatch(e); });
}

void CMetricsEndpoint::OnWatch(const WatchEvent& e) {
  if (e.kind == WatchEvent::Kind::Stopped) server_.reset();
  if (e.kind != WatchEvent::Kind::Started) return;
  const Settings s = settings_();
  if (!s.metrics) return;
  std::string error;
  std::optional<ListenAddress> at = SettingsListenAddress(s, error);
  std::string problem = error;
  if (at) {
    server_ = std::make_unique<CMetricsServer>(
        [this] { return RenderMetrics(CollectMetrics(store_, counter_.Counters())); });
    problem = server_->Listen(*at);
  }
  const std::string where = at ? ListenAddressText(*at) : s.metricsAddress + ":" + std::to_string(s.metricsPort);
  if (problem.empty()) {
    report_(Tr("MetricsEndpoint", "Prometheus メトリクスを公開しています: http://%1/metrics\r\n").arg(TrArg(where)).toStdString());
    return;
  }
  server_.reset();
  report_(Tr("MetricsEndpoint", "Prometheus メトリクスを公開できません (%1): %2\r\n")
              .arg(TrArg(where), TrArg(problem))
              .toStdString());
}

}  // namespace hw
