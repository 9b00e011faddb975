#include "metrics/metricsserver.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTcpServer>

#include "eventsources.h"
#include "metrics/metricsendpoint.h"

namespace hw {
namespace {

TEST(MetricsServerTest, ListenAddressesAndTheirRefusals) {
  const struct {
    const char* text;
    const char* host;  // empty: refused
    int port;
    const char* error;
  } cases[] = {
      {"9464", "127.0.0.1", 9464, ""},
      {":9464", "127.0.0.1", 9464, ""},
      {"0.0.0.0:80", "0.0.0.0", 80, ""},
      {"10.77.0.1:65535", "10.77.0.1", 65535, ""},
      {"[::1]:9464", "::1", 9464, ""},
      {"::1:9464", "", 0, "an IPv6 address needs brackets: [ADDRESS]:PORT"},
      {"[10.77.0.1]:1", "", 0, "\"-\" is no IP address"},
      {"sensor.lan:9464", "", 0, "\"sensor.lan\" is no IP address"},
      {"127.0.0.1:0", "", 0, "the port must be 1..65535"},
      {"127.0.0.1:65536", "", 0, "the port must be 1..65535"},
      {"127.0.0.1:", "", 0, "the port must be 1..65535"},
      {"127.0.0.1:94x", "", 0, "the port must be 1..65535"},
      {"", "", 0, "the port must be 1..65535"},
  };
  for (const auto& c : cases) {
    std::string error;
    std::optional<ListenAddress> got = ParseListenAddress(c.text, error);
    if (*c.host == '\0') {
      EXPECT_FALSE(got) << c.text;
      EXPECT_EQ(error, c.error) << c.text;
      continue;
    }
    ASSERT_TRUE(got) << c.text << ": " << error;
    EXPECT_EQ(got->host.toString().toStdString(), c.host) << c.text;
    EXPECT_EQ(got->port, c.port) << c.text;
    EXPECT_EQ(ParseListenAddress(ListenAddressText(*got), error)->host, got->host) << c.text;
  }
}

// One request to the server on this thread's event loop; the answer, headers and the body its
// Content-Length announces.
std::string Fetch(uint16_t port, const std::string& request) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, port);
  socket.write(request.data(), static_cast<qint64>(request.size()));
  QDeadlineTimer deadline(10000);
  std::string answer;
  while (!deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    answer += socket.readAll().toStdString();
    const size_t end = answer.find("\r\n\r\n");
    const size_t length = answer.find("Content-Length: ");
    if (end == std::string::npos || length == std::string::npos) continue;
    if (answer.size() >= end + 4 + std::stoul(answer.substr(length + 16))) break;
  }
  return answer;
}

TEST(MetricsServerTest, AnswersGetMetricsWithTheRenderedTextAndNothingElse) {
  test::App();
  int renders = 0;
  CMetricsServer server([&] { return "hostwarden_up " + std::to_string(++renders) + "\n"; });
  ASSERT_EQ(server.Listen({QHostAddress::LocalHost, 0}), "");
  ASSERT_NE(server.Port(), 0);

  std::string answer = Fetch(server.Port(), "GET /metrics HTTP/1.0\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << answer;
  EXPECT_NE(answer.find("Content-Type: text/plain; version=0.0.4; charset=utf-8\r\n"), std::string::npos) << answer;
  EXPECT_EQ(answer.substr(answer.find("\r\n\r\n") + 4), "hostwarden_up 1\n") << answer;
  // Rendered anew for each scrape.
  EXPECT_NE(Fetch(server.Port(), "GET /metrics HTTP/1.0\r\n\r\n").find("hostwarden_up 2\n"), std::string::npos);

  EXPECT_EQ(Fetch(server.Port(), "GET / HTTP/1.0\r\n\r\n").rfind("HTTP/1.1 404", 0), 0u);
  EXPECT_EQ(Fetch(server.Port(), "POST /metrics HTTP/1.0\r\nContent-Length: 0\r\n\r\n").rfind("HTTP/1.1 404", 0), 0u);
  EXPECT_EQ(renders, 2);
}

TEST(MetricsServerTest, APortInUseIsRefusedWithTheReason) {
  test::App();
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  CMetricsServer server([] { return std::string(); });
  EXPECT_EQ(server.Listen({QHostAddress::LocalHost, taken.serverPort()}), "the bound address is already in use");
  EXPECT_EQ(server.Port(), 0);
}

// The window's endpoint serves only while watch mode runs with the switch on, and says so.
TEST(MetricsEndpointTest, ServesWhileTheWatchRunsWhenSwitchedOn) {
  test::EventSources s;
  CWatchMode& watch = s.watch;
  CArpGuard& guard = s.guard;
  QTcpServer probe;  // a port that was free a moment ago
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  Settings settings;
  settings.metricsPort = probe.serverPort();
  probe.close();
  std::vector<std::string> log;
  CMetricsEndpoint endpoint(s.store, watch, s.scan, guard, [&] { return settings; },
                            [&](const std::string& line) { log.push_back(line); });
  using K = WatchEvent::Kind;
  emit watch.Event({.kind = K::Started});
  EXPECT_EQ(endpoint.Port(), 0) << "switched off";
  emit watch.Event({.kind = K::Stopped});

  settings.metrics = 1;
  emit watch.Event({.kind = K::Started});
  ASSERT_EQ(endpoint.Port(), settings.metricsPort);
  const std::string where = "127.0.0.1:" + std::to_string(settings.metricsPort);
  EXPECT_EQ(log, std::vector<std::string>{"Prometheus メトリクスを公開しています: http://" + where + "/metrics\r\n"});
  emit watch.Event({.kind = K::CycleDone});
  emit guard.Event({.kind = GuardEvent::Kind::Started});
  const std::string answer = Fetch(settings.metricsPort, "GET /metrics HTTP/1.0\r\n\r\n");
  EXPECT_NE(answer.find("\nhostwarden_watch_cycles_total 1\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("\nhostwarden_guard_alarms_total{kind=\"flip-flop\"} 0\n"), std::string::npos)
      << "the window counts the guard's alarms";
  emit watch.Event({.kind = K::Stopped});
  EXPECT_EQ(endpoint.Port(), 0);

  settings.metricsAddress = "sensor.lan";
  emit watch.Event({.kind = K::Started});
  EXPECT_EQ(endpoint.Port(), 0);
  EXPECT_EQ(log.back(), "Prometheus メトリクスを公開できません (sensor.lan:" + std::to_string(settings.metricsPort) +
                            "): \"sensor.lan\" is no IP address\r\n");
}

}  // namespace
}  // namespace hw
