#include "metrics/metricstext.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

TEST(MetricsTextTest, LabelValuesEscapeBackslashQuoteAndLineFeed) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain", "plain"},
      {R"(a\b)", R"(a\\b)"},
      {R"(say "hi")", R"(say \"hi\")"},
      {"two\nlines", R"(two\nlines)"},
      {"\\\"\n", R"(\\\"\n)"},
      {"tab\tand 日本語", "tab\tand 日本語"},  // only the three are escaped
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string out = "x";  // appended to what is there
    AppendLabelValue(out, c.in);
    EXPECT_EQ(out, std::string("x") + c.out) << c.in;
  }
}

MetricsSnapshot Sample() {
  MetricsSnapshot s;
  s.version = "1.2.3";
  s.nodes = {{"10.77.0.2", "02:48:57:4c:00:01", "PC\"1\\\n", true, 1700000000},
             {"10.77.0.3", "02:48:57:4c:00:02", "", false, 0}};
  s.services = {{"10.77.0.2", 21, "ftp", true}, {"10.77.0.2", 8080, "", false}};
  s.nodesByState = {0, 1, 1, 0};
  s.counters.scans = 2;
  s.counters.newNodes = 3;
  s.counters.moves = 4;
  s.counters.cycles = 5;
  s.counters.cycleSeconds = 31.25;
  return s;
}

TEST(MetricsTextTest, RendersEveryFamilyWithItsLines) {
  const std::string expected =
      "# HELP hostwarden_build_info The build of the sensor; always 1.\n"
      "# TYPE hostwarden_build_info gauge\n"
      "hostwarden_build_info{version=\"1.2.3\"} 1\n"
      "# HELP hostwarden_node_up 1 when the watched node answered ARP within its countdown of misses, else 0.\n"
      "# TYPE hostwarden_node_up gauge\n"
      "hostwarden_node_up{ip=\"10.77.0.2\",mac=\"02:48:57:4c:00:01\",name=\"PC\\\"1\\\\\\n\"} 1\n"
      "hostwarden_node_up{ip=\"10.77.0.3\",mac=\"02:48:57:4c:00:02\",name=\"\"} 0\n"
      "# HELP hostwarden_node_last_seen_timestamp_seconds When the watched node last answered ARP, in seconds since 1970.\n"
      "# TYPE hostwarden_node_last_seen_timestamp_seconds gauge\n"
      "hostwarden_node_last_seen_timestamp_seconds{ip=\"10.77.0.2\",mac=\"02:48:57:4c:00:01\",name=\"PC\\\"1\\\\\\n\"} 1700000000\n"
      "# HELP hostwarden_service_up 1 when the latest check of the watched TCP service connected, else 0.\n"
      "# TYPE hostwarden_service_up gauge\n"
      "hostwarden_service_up{ip=\"10.77.0.2\",port=\"21\",service=\"ftp\"} 1\n"
      "hostwarden_service_up{ip=\"10.77.0.2\",port=\"8080\",service=\"\"} 0\n"
      "# HELP hostwarden_nodes The watched nodes by the state their row shows.\n"
      "# TYPE hostwarden_nodes gauge\n"
      "hostwarden_nodes{state=\"unknown\"} 0\n"
      "hostwarden_nodes{state=\"up\"} 1\n"
      "hostwarden_nodes{state=\"down\"} 1\n"
      "hostwarden_nodes{state=\"service_stopped\"} 0\n"
      "# HELP hostwarden_watch_cycle_duration_seconds Seconds between the latest two ends of a watch cycle, its idle time included.\n"
      "# TYPE hostwarden_watch_cycle_duration_seconds gauge\n"
      "hostwarden_watch_cycle_duration_seconds 31.250\n"
      "# HELP hostwarden_watch_cycles_total Watch cycles ended.\n"
      "# TYPE hostwarden_watch_cycles_total counter\n"
      "hostwarden_watch_cycles_total 5\n"
      "# HELP hostwarden_scans_total Address sweeps ended.\n"
      "# TYPE hostwarden_scans_total counter\n"
      "hostwarden_scans_total 2\n"
      "# HELP hostwarden_new_nodes_total Nodes heard for the first time and listed as new.\n"
      "# TYPE hostwarden_new_nodes_total counter\n"
      "hostwarden_new_nodes_total 3\n"
      "# HELP hostwarden_node_moves_total DHCP nodes heard at a new address.\n"
      "# TYPE hostwarden_node_moves_total counter\n"
      "hostwarden_node_moves_total 4\n";
  EXPECT_EQ(RenderMetrics(Sample()), expected);
}

TEST(MetricsTextTest, GuardAlarmsOnlyOnceTheGuardRanAndCycleTimeOnlyOnceKnown) {
  MetricsSnapshot s = Sample();
  s.counters.cycleSeconds.reset();
  std::string text = RenderMetrics(s);
  EXPECT_EQ(text.find("hostwarden_guard_alarms_total"), std::string::npos);
  EXPECT_NE(text.find("# TYPE hostwarden_watch_cycle_duration_seconds gauge\n# HELP"), std::string::npos);

  s.counters.guard = true;
  s.counters.alarms = {{"flip-flop", 0}, {"gateway-claimed", 2}};
  text = RenderMetrics(s);
  EXPECT_NE(text.find("# TYPE hostwarden_guard_alarms_total counter\n"
                      "hostwarden_guard_alarms_total{kind=\"flip-flop\"} 0\n"
                      "hostwarden_guard_alarms_total{kind=\"gateway-claimed\"} 2\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace hw
