// The node operations on the live path, inside the namespace lab: TCP checks and port scans
// against listening, closed (reset) and filtered (dropped) ports, ping against a live and a
// silent address, and the magic packet as a lab host receives it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "discovery/eventpump.h"
#include "hostprocess.h"
#include "labfixture.h"
#include "model/datatree.h"
#include "model/defaultservices.h"
#include "model/profilefiles.h"
#include "net/startup.h"
#include "operations/ping.h"
#include "operations/portscan.h"
#include "operations/wakeonlan.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using lab::Hosts;

constexpr int kHosts = 3;  // hosts 1 and 2 offer the lab's TCP services, host 3 none
constexpr int kTcpHosts = 2;

const lab::LabHost& Host(int index) { return Hosts().at(index); }

std::string SilentAddress() {
  std::string ip = Host(1).ip;
  return ip.substr(0, ip.rfind('.')) + ".200";  // inside the segment, held by no host
}

class LabOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
    ASSERT_TRUE(gds.SelectedPair());
    SetOutputSink([this](const std::string& text) { log += text; });
    QObject::connect(&scan, &CPortScan::Started, [this] { rows.clear(); });
    QObject::connect(&scan, &CPortScan::RowFound, [this](const PortScanRow& row) { rows.push_back(row); });
    QObject::connect(&scan, &CPortScan::ProgressStepped, [this] { ++steps; });
    QObject::connect(&scan, &CPortScan::Finished, [this](PortScanEnd end) {
      done.push_back(end == PortScanEnd::Stopped);
      stepsAtEnd = steps;
    });
  }
  void TearDown() override { SetOutputSink({}); }
  void SetScanSettings(int maxThreads, int timeoutMs) {
    Settings s = gds.GetSettings();
    s.pscanMaxThreads = maxThreads;
    s.pscanTout = MsToTimeval(timeoutMs);
    gds.SetSettings(s);
  }
  void AddService(int port, const char* name) {
    std::vector<CItemPScan> all = store.ServiceCopies();
    CItemPScan& s = all.emplace_back();
    s.port = port;
    s.serviceName = name;
    store.ReplaceServices(all);
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree store;
  CThreadManager threads;
  CPortScan scan{store, threads};
  std::vector<PortScanRow> rows;
  std::vector<bool> done;
  int steps = 0, stepsAtEnd = -1;  // the checks reported
  std::string log;
};

TEST_F(LabOperations, CheckClassesAndTheBanner) {
  struct Case {
    uint16_t port;
    int32_t resultClass;
    std::string received;
    std::chrono::milliseconds atLeast, atMost;
  } cases[] = {
      // Both services keep the connection open: the receive ends with a quiet wait. The upper
      // bounds are ten times the expected figure (a wait of 500 or 700 ms, a reset at once).
      {lab::kBannerPort, 1, lab::kBannerText, 500ms, 5000ms},
      {lab::kSilentPort, 1, "", 500ms, 5000ms},
      {lab::kClosedPort, 3, "", 0ms, 400ms},
      {lab::kFilteredPort, 2, "", 700ms, 7000ms},  // the connect time-out
  };
  CRunFlag run(1);
  for (const Case& c : cases) {
    TcpCheckRequest request{.host = Host(1).ip, .port = c.port, .connectTimeout = {0, 700000},
                            .receiveTimeout = {0, 500000}};
    Clock::time_point start = Clock::now();
    std::optional<TcpCheckResult> result = RunTcpCheck(request, run);
    auto took = Clock::now() - start;
    ASSERT_TRUE(result) << c.port;
    EXPECT_EQ(result->resultClass, c.resultClass) << c.port;
    EXPECT_EQ(result->connected, c.resultClass == 1 ? 1 : 0) << c.port;
    EXPECT_EQ(result->received, c.received) << c.port;
    EXPECT_EQ(result->port, c.port);
    EXPECT_EQ(result->address, Host(1).Address()) << c.port;
    EXPECT_GE(took, c.atLeast) << c.port;
    EXPECT_LE(took, c.atMost) << c.port;
  }
  // A host without services resets every connect.
  TcpCheckRequest request{.host = Host(3).ip, .port = lab::kBannerPort};
  EXPECT_EQ(RunTcpCheck(request, run)->resultClass, 3);
  // A name that does not resolve: class 0, no address.
  request.host = "no-such-host.invalid";
  std::optional<TcpCheckResult> unresolved = RunTcpCheck(request, run);
  ASSERT_TRUE(unresolved);
  EXPECT_EQ(unresolved->resultClass, 0);
  EXPECT_EQ(unresolved->address, (std::array<uint8_t, 4>{}));
}

// A service that sends one byte just inside each receive wait: the whole receive phase is
// bounded, so the check ends after a few waits instead of after 1023 of them.
TEST_F(LabOperations, ATricklingServiceCannotHoldTheCheck) {
  test::CHostProcess trickler(Host(3).ns, R"PY(
import socket, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", 2121)); s.listen(1); print("ready")
s.settimeout(20); c, _ = s.accept(); c.settimeout(1)
end = time.time() + 15
try:
    while time.time() < end:
        c.send(b"x"); time.sleep(0.4)
except OSError:
    pass
)PY");
  ASSERT_EQ(trickler.ReadLine(), "ready");
  CRunFlag run(1);
  TcpCheckRequest request{.host = Host(3).ip, .port = 2121, .receiveTimeout = {0, 500000}};
  Clock::time_point start = Clock::now();
  std::optional<TcpCheckResult> result = RunTcpCheck(request, run);
  auto took = Clock::now() - start;
  ASSERT_TRUE(result);
  EXPECT_EQ(result->resultClass, 1);
  EXPECT_GE(result->received.size(), 3u);
  EXPECT_LE(result->received.size(), 6u);  // the trickle goes on for 15 s
  EXPECT_LT(took, 20s);                     // ten times the four waits of 500 ms
  trickler.Close();
}

TEST_F(LabOperations, AStopEndsACheckWaitingForAFilteredPort) {
  CRunFlag run(1);
  std::thread stopper([&run] {
    std::this_thread::sleep_for(100ms);
    run.store(0);
  });
  TcpCheckRequest request{.host = Host(1).ip, .port = lab::kFilteredPort, .connectTimeout = {3, 0}};
  Clock::time_point start = Clock::now();
  std::optional<TcpCheckResult> result = RunTcpCheck(request, run);
  stopper.join();
  EXPECT_LT(Clock::now() - start, 1500ms);  // the 100 ms before the stop, ten times over; the time-out is 3 s
  ASSERT_TRUE(result);
  EXPECT_EQ(result->resultClass, 2);
}

// The default service table against a host: the open ports found are the listening ones, each
// with its service, and the banner comes with its row.
TEST_F(LabOperations, APortScanFindsTheListeningPortsOnly) {
  store.AddServices(DefaultServiceRecords());
  ASSERT_EQ(store.services.Count(), 545);
  AddService(65536 + lab::kSilentPort, "wide");  // probes port 80 again under another number
  SetScanSettings(50, 500);
  ASSERT_EQ(scan.StartPortScanCommand(Host(2).ip), 0);
  ASSERT_TRUE(test::PumpUntil([this] { return !done.empty(); }, 60s));
  EXPECT_EQ(done, std::vector<bool>{false});
  std::map<int, std::vector<std::string>> found;
  for (const PortScanRow& row : rows) found[row.port].push_back(row.serviceName);
  EXPECT_EQ(found, (std::map<int, std::vector<std::string>>{
                       {lab::kBannerPort, {"ftp"}}, {lab::kSilentPort, {"http", "http"}}}));
  for (const PortScanRow& row : rows)
    EXPECT_EQ(row.received, row.port == lab::kBannerPort ? lab::kBannerText : "");
  EXPECT_EQ(steps, 546);  // every check reported
}

TEST_F(LabOperations, ClosedPortsAnswerAtOnceAndFilteredOnesAfterTheTimeOut) {
  PortScanJob job{.target = Host(1).ip, .maxThreads = 10, .connectTimeout = MsToTimeval(800)};
  std::vector<CItemPScan> services(4);
  const uint16_t ports[] = {lab::kClosedPort, lab::kFilteredPort, lab::kBannerPort, lab::kSilentPort};
  for (size_t i = 0; i < 4; ++i) services[i].port = ports[i];
  std::mutex mutex;
  std::map<uint16_t, std::pair<int32_t, Clock::duration>> seen;
  Clock::time_point start = Clock::now();
  CRunFlag run(1);
  PortScanRun outcome = RunPortScanManager(run, job, services, SystemClock(), RunTcpCheck,
                                           [&](TcpCheckResult&& r) {
                                             std::lock_guard lock(mutex);
                                             seen[r.port] = {r.resultClass, Clock::now() - start};
                                           });
  EXPECT_EQ(outcome.started, 4);
  EXPECT_EQ(seen[lab::kClosedPort].first, 3);
  EXPECT_LT(seen[lab::kClosedPort].second, 300ms);
  EXPECT_EQ(seen[lab::kFilteredPort].first, 2);
  EXPECT_GE(seen[lab::kFilteredPort].second, 800ms);
  EXPECT_EQ(seen[lab::kBannerPort].first, 1);
  EXPECT_EQ(seen[lab::kSilentPort].first, 1);
}

// Abort with every slot waiting on a filtered port: the end comes only after
// every busy check has reported.
TEST_F(LabOperations, AbortWithEverySlotBusy) {
  for (int i = 0; i < 30; ++i) AddService(lab::kFilteredPort, "filtered");
  SetScanSettings(5, 3000);
  ASSERT_EQ(scan.StartPortScanCommand(Host(1).ip), 0);
  test::PumpUntil([] { return false; }, 300ms);  // five starts, 15 ms apart
  Clock::time_point aborted = Clock::now();
  scan.Abort();
  ASSERT_TRUE(test::PumpUntil([this] { return !done.empty(); }, 10s));
  EXPECT_LT(Clock::now() - aborted, 1s);
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_EQ(stepsAtEnd, 5);
  EXPECT_TRUE(rows.empty());
}

TEST_F(LabOperations, PingShowsFourRepliesFromALiveHostAndTheLossesOfASilentOne) {
  for (const std::string& address : {Host(1).ip, SilentAddress()}) {
    std::string output;
    CPing ping(threads);
    QObject::connect(&ping, &CPing::OutputCleared, [&output] { output.clear(); });
    QObject::connect(&ping, &CPing::OutputAppended, [&output](const std::string& text) { output += text; });
    std::vector<int32_t> results;
    QObject::connect(&ping, &CPing::Finished, [&results](int32_t r) { results.push_back(r); });
    ASSERT_EQ(ping.StartPing(address), 0);
    ASSERT_TRUE(test::PumpUntil([&results] { return !results.empty(); }, 30s));
    EXPECT_EQ(results, std::vector<int32_t>{0});
    bool live = address == Host(1).ip;
    EXPECT_EQ(ping.ProgramStatus(), live ? 0 : 1) << "ping's own status: 1 is no reply";
    // The header comes in the first chunk; it is shown.
    EXPECT_EQ(output.rfind("PING " + address, 0), 0u) << output;
    EXPECT_NE(output.find(live ? "4 packets transmitted, 4 received" : "4 packets transmitted, 0 received"),
              std::string::npos)
        << output;
    if (!live) {
      EXPECT_NE(output.find("100% packet loss"), std::string::npos) << output;
    }
  }
}

std::string Hex(const uint8_t* data, size_t size) {
  std::string hex;
  char two[3];
  for (size_t i = 0; i < size; ++i) {
    std::snprintf(two, sizeof two, "%02x", data[i]);
    hex += two;
  }
  return hex;
}

const char kWolListener[] = R"PY(
import socket
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("0.0.0.0", 49152)); s.settimeout(10); print("ready")
try:
    data, (ip, port) = s.recvfrom(2048); print(ip + " " + data.hex())
except socket.timeout:
    print("none")
)PY";

TEST_F(LabOperations, TheMagicPacketArrivesByteExact) {
  test::CHostProcess listener(Host(2).ns, kWolListener);
  ASSERT_EQ(listener.ReadLine(), "ready");
  ASSERT_EQ(SendMagicPacket(Host(3).mac, 49152, lab::kScannerInterface), 0) << log;
  MagicPacket expected = BuildMagicPacket(Host(3).mac);
  EXPECT_EQ(listener.ReadLine(), lab::Scanner().ip + " " + Hex(expected.data(), expected.size()));
  listener.Close();
}

// Without the interface binding the limited broadcast has no route in the lab: the failure is
// logged, not passed over.
TEST_F(LabOperations, AFailedSendIsLogged) {
  EXPECT_NE(SendMagicPacket(Host(3).mac, 49152, ""), 0);
  EXPECT_TRUE(test::PumpUntil([this] { return !log.empty(); }, 2s));
  EXPECT_NE(log.find("WakeOnLAN: sendto 255.255.255.255:49152"), std::string::npos) << log;
}

std::string RunCli(const std::string& dir, const std::string& args, int* status) {
  std::string command = std::string(HW_CLI) + " --dir " + dir + " " + args + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  std::string text;
  char buffer[4096];
  size_t n;
  while (out && (n = std::fread(buffer, 1, sizeof buffer, out)) > 0) text.append(buffer, n);
  *status = out ? pclose(out) : -1;
  return text;
}

TEST(LabCli, PortScanPingAndWake) {
  QTemporaryDir dir;
  std::string path = dir.path().toStdString();
  {
    CDataTree services;
    CProfileFiles servicesFiles(services, path + "/");
    std::vector<CItemPScan> all;
    for (int port : {lab::kBannerPort, lab::kClosedPort, lab::kSilentPort, lab::kFilteredPort}) {
      CItemPScan& s = all.emplace_back();
      s.port = port;
      s.serviceName = "svc" + std::to_string(port);
      s.description = "port " + std::to_string(port);
    }
    services.ReplaceServices(all);
    ASSERT_EQ(servicesFiles.SaveServices(), 0);
  }
  int status = 0;
  std::string out = RunCli(path, "portscan " + Host(1).ip, &status);
  EXPECT_EQ(status, 0);
  std::set<std::string> lines;
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
    lines.insert(out.substr(at, end - at));
  EXPECT_EQ(lines, (std::set<std::string>{"21\tsvc21\tport 21\t220 hostwarden lab service ready\\r\\n",
                                          "80\tsvc80\tport 80\t"}));

  out = RunCli(path, "ping " + Host(1).ip, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("4 packets transmitted, 4 received"), std::string::npos) << out;

  test::CHostProcess listener(Host(2).ns, kWolListener);
  ASSERT_EQ(listener.ReadLine(), "ready");
  out = RunCli(path, "wake --iface scan0 " + Host(3).mac, &status);
  EXPECT_EQ(status, 0);
  MagicPacket expected = BuildMagicPacket(Host(3).mac);
  EXPECT_EQ(listener.ReadLine(), lab::Scanner().ip + " " + Hex(expected.data(), expected.size()));
  EXPECT_EQ(out.rfind("sent\tscan0\t255.255.255.255:49152\t102\t", 0), 0u) << out;
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .tcp = hw::kTcpHosts});
}
