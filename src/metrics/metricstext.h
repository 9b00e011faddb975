#pragma once
// The Prometheus text exposition of a watch: a pure rendering of a snapshot, so that what a
// scrape answers is decided (and tested) apart from where the snapshot came from.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

struct NodeMetric {
  std::string ip;
  std::string mac;
  std::string name;
  bool up = false;       // answered within its countdown of misses
  int64_t lastSeen = 0;  // seconds since 1970; 0: never answered, and no sample is written
};

struct ServiceMetric {
  std::string ip;
  uint16_t port = 0;
  std::string service;  // the service list's name for the port; empty when it has none
  bool up = false;      // the latest check connected
};

// What the watch has counted since it started.
struct MetricsCounters {
  uint64_t scans = 0;
  uint64_t newNodes = 0;
  uint64_t moves = 0;
  uint64_t cycles = 0;
  std::optional<double> cycleSeconds;  // between the latest two cycle ends; none before the first
  bool guard = false;                  // the guard's alarms are counted (it ran)
  std::map<std::string, uint64_t> alarms;  // by kind
};

// The watched nodes by the state their row shows, in the order of kNodeStateNames.
inline constexpr std::array<const char*, 4> kNodeStateNames = {"unknown", "up", "down", "service_stopped"};

struct MetricsSnapshot {
  std::string version;
  std::vector<NodeMetric> nodes;
  std::vector<ServiceMetric> services;
  std::array<uint64_t, 4> nodesByState{};
  MetricsCounters counters;
};

// Appends a label value as the text format wants it: backslash, double quote and line feed
// escaped.
void AppendLabelValue(std::string& out, std::string_view value);

// The whole exposition (text format 0.0.4), every family with its HELP and TYPE lines.
std::string RenderMetrics(const MetricsSnapshot& snapshot);

// The content type a scrape answer carries.
inline constexpr char kMetricsContentType[] = "text/plain; version=0.0.4; charset=utf-8";

}  // namespace hw
