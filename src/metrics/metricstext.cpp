#include "metrics/metricstext.h"

#include <cinttypes>
#include <cstdio>

namespace hw {
namespace {

void Family(std::string& out, const char* name, const char* type, const char* help) {
  out += "# HELP ";
  out += name;
  out += ' ';
  out += help;
  out += "\n# TYPE ";
  out += name;
  out += ' ';
  out += type;
  out += '\n';
}

// name{k="v",...} followed by the value and a line feed.
struct Labels {
  std::string& out;
  explicit Labels(std::string& o, const char* name) : out(o) { out += name; }
  Labels& Add(const char* key, std::string_view value) {
    out += out.back() == '"' ? ',' : '{';
    out += key;
    out += "=\"";
    AppendLabelValue(out, value);
    out += '"';
    return *this;
  }
  void Value(std::string_view value) {
    if (out.back() == '"') out += '}';
    out += ' ';
    out += value;
    out += '\n';
  }
  void Value(uint64_t value) { Value(std::to_string(value)); }
  void Value(int64_t value) { Value(std::to_string(value)); }
};

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

}  // namespace

void AppendLabelValue(std::string& out, std::string_view value) {
  size_t from = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\\' && c != '"' && c != '\n') continue;
    out.append(value, from, i - from);
    out += '\\';
    out += c == '\n' ? 'n' : c;
    from = i + 1;
  }
  out.append(value, from, std::string_view::npos);
}

std::string RenderMetrics(const MetricsSnapshot& s) {
  std::string out;
  out.reserve(512 + s.nodes.size() * 220 + s.services.size() * 90);

  Family(out, "hostwarden_build_info", "gauge", "The build of the sensor; always 1.");
  Labels(out, "hostwarden_build_info").Add("version", s.version).Value(uint64_t{1});

  Family(out, "hostwarden_node_up", "gauge",
         "1 when the watched node answered ARP within its countdown of misses, else 0.");
  for (const NodeMetric& n : s.nodes)
    Labels(out, "hostwarden_node_up").Add("ip", n.ip).Add("mac", n.mac).Add("name", n.name).Value(uint64_t{n.up});

  Family(out, "hostwarden_node_last_seen_timestamp_seconds", "gauge",
         "When the watched node last answered ARP, in seconds since 1970.");
  for (const NodeMetric& n : s.nodes) {
    if (n.lastSeen == 0) continue;
    Labels(out, "hostwarden_node_last_seen_timestamp_seconds")
        .Add("ip", n.ip).Add("mac", n.mac).Add("name", n.name).Value(n.lastSeen);
  }

  Family(out, "hostwarden_service_up", "gauge", "1 when the latest check of the watched TCP service connected, else 0.");
  for (const ServiceMetric& v : s.services)
    Labels(out, "hostwarden_service_up")
        .Add("ip", v.ip).Add("port", std::to_string(v.port)).Add("service", v.service).Value(uint64_t{v.up});

  Family(out, "hostwarden_nodes", "gauge", "The watched nodes by the state their row shows.");
  for (size_t i = 0; i < kNodeStateNames.size(); ++i)
    Labels(out, "hostwarden_nodes").Add("state", kNodeStateNames[i]).Value(s.nodesByState[i]);

  const MetricsCounters& c = s.counters;
  Family(out, "hostwarden_watch_cycle_duration_seconds", "gauge",
         "Seconds between the latest two ends of a watch cycle, its idle time included.");
  if (c.cycleSeconds) Labels(out, "hostwarden_watch_cycle_duration_seconds").Value(Seconds(*c.cycleSeconds));
  Family(out, "hostwarden_watch_cycles_total", "counter", "Watch cycles ended.");
  Labels(out, "hostwarden_watch_cycles_total").Value(c.cycles);
  Family(out, "hostwarden_scans_total", "counter", "Address sweeps ended.");
  Labels(out, "hostwarden_scans_total").Value(c.scans);
  Family(out, "hostwarden_new_nodes_total", "counter", "Nodes heard for the first time and listed as new.");
  Labels(out, "hostwarden_new_nodes_total").Value(c.newNodes);
  Family(out, "hostwarden_node_moves_total", "counter", "DHCP nodes heard at a new address.");
  Labels(out, "hostwarden_node_moves_total").Value(c.moves);
  if (c.guard) {
    Family(out, "hostwarden_guard_alarms_total", "counter", "Alarms the ARP guard raised, by kind.");
    for (const auto& [kind, count] : c.alarms) Labels(out, "hostwarden_guard_alarms_total").Add("kind", kind).Value(count);
  }
  return out;
}

}  // namespace hw
