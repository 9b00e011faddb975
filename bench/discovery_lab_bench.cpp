// Scan and name-query wall times on the namespace lab against their floors, beside arp-scan,
// nbtscan, a python multicast DNS resolver and getent on the same lab. Prints figures; asserts
// nothing about time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "discovery/networkscan.h"
#include "labfixture.h"
#include "net/startup.h"
#include "support/qtapp.h"

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kHosts = 40;
constexpr int kNetbios = 20;
constexpr int kMdns = 20;
constexpr int kDns = 30;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Runs a command, returns its wall time and the lines it printed.
double TimeCommand(const std::string& command, int& lines) {
  auto start = Clock::now();
  lines = 0;
  if (FILE* out = popen((command + " 2>/dev/null").c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, out)) ++lines;
    pclose(out);
  }
  return Ms(Clock::now() - start);
}

struct ScanTimes {
  double sweep = 0, query = 0;
  int fresh = 0;
  double pacingMs = 0;
};

// One scan of a fresh profile; without host names when the options say so.
ScanTimes TimedScan(const std::optional<NameQueryOptions>& options) {
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan(store, threads);
  if (options) scan.SetNameQueryOptions(*options);
  Clock::time_point sweepEnd, queryEnd;
  bool finished = false;
  QObject::connect(&scan, &CNetworkScan::Event, [&](const ScanEvent& e) {
    if (e.kind == ScanEvent::Kind::SweepDone) sweepEnd = Clock::now();
    if (e.kind == ScanEvent::Kind::QueryDone) queryEnd = Clock::now();
    finished = finished || e.finished;
  });
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(scan.StartScanCommand(), 0);
  while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return {Ms(sweepEnd - start), Ms(queryEnd - sweepEnd), scan.NewNodeCount(),
          double(NameQueryOptions{}.pacing.count())};
}

// Asks every lab address for its reverse name by multicast DNS at once and waits for the
// answers (at most a second after the last question); prints one line per answer.
const char kPythonMdns[] = R"(python3 - <<'EOF'
import socket, struct, sys, time
addrs = ["10.77.0.%d" % i for i in range(1, 42)]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_IF, socket.inet_aton("10.77.0.1"))
s.setsockopt(socket.IPPROTO_IP, socket.IP_MULTICAST_TTL, 255)
def name(t):
    return b"".join(bytes([len(l)]) + l.encode() for l in t.split(".")) + b"\0"
for a in addrs:
    q = name(".".join(reversed(a.split("."))) + ".in-addr.arpa")
    s.sendto(b"\0\0\0\0\0\1\0\0\0\0\0\0" + q + struct.pack(">HH", 12, 0x8001), ("224.0.0.251", 5353))
s.settimeout(1.0)
try:
    while True:
        data, peer = s.recvfrom(9000)
        print(peer[0])
except socket.timeout:
    pass
EOF
)";

TEST(DiscoveryBench, ScanAndNameQueryAgainstFloorsAndPeers) {
  test::App();
  QTemporaryDir dir;
  CGlobalDataStorage gds;
  ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
  SetOutputSink([](const std::string&) {});
  const int arpDelay = gds.GetSettings().arpDelay;
  const NameQueryOptions defaults;

  const ScanTimes all = TimedScan(std::nullopt);
  const ScanTimes netbiosOnly = TimedScan(NameQueryOptions{});  // no host-name seams
  const int hosts = 254, fresh = all.fresh;
  const double pacing = all.pacingMs;
  const double sweepFloor = hosts * arpDelay + 500.0;
  const double netbiosFloor = fresh * pacing + defaults.tailMs + defaults.receiveTimeoutMs;
  const double hostFloor = std::max(fresh * pacing + defaults.mdnsTailMs,
                                    double(defaults.reverseBudget.count()));
  const double hostPhase = all.query - netbiosOnly.query;
  // The sweep ends once the capture has stopped, which takes up to one 500 ms read wait.
  std::printf("sweep      %8.1f ms  floor %8.1f ms  ratio %.3f  (%d hosts, ARP_DELAY %d ms)\n",
              all.sweep, sweepFloor, all.sweep / sweepFloor, hosts, arpDelay);
  std::printf("NetBIOS    %8.1f ms  floor %8.1f ms  ratio %.3f  (%d new nodes)\n", netbiosOnly.query,
              netbiosFloor, netbiosOnly.query / netbiosFloor, fresh);
  std::printf("host names %8.1f ms  floor %8.1f ms  ratio %.3f  (multicast DNS paced, reverse DNS "
              "beside it)\n", hostPhase, hostFloor, hostPhase / hostFloor);
  std::printf("name query %8.1f ms  floor %8.1f ms  ratio %.3f\n", all.query, netbiosFloor + hostFloor,
              all.query / (netbiosFloor + hostFloor));

  int lines = 0;
  double arpScan = TimeCommand("arp-scan -q -I " + std::string(lab::kScannerInterface) + " --localnet", lines);
  std::printf("arp-scan default pacing     %8.1f ms  (%d lines)  hostwarden sweep / arp-scan %.2f\n",
              arpScan, lines, all.sweep / arpScan);
  double arpScanPaced = TimeCommand("arp-scan -q -I " + std::string(lab::kScannerInterface) +
                                        " --localnet --interval=" + std::to_string(arpDelay),
                                    lines);
  std::printf("arp-scan --interval=%d      %8.1f ms  (%d lines)  hostwarden sweep / arp-scan %.2f\n",
              arpDelay, arpScanPaced, lines, all.sweep / arpScanPaced);
  double nbt = TimeCommand("nbtscan -q 10.77.0.0/24", lines);
  std::printf("nbtscan /24                 %8.1f ms  (%d names)  hostwarden NetBIOS / nbtscan %.2f\n",
              nbt, lines, netbiosOnly.query / nbt);
  double mdns = TimeCommand(kPythonMdns, lines);
  std::printf("python mDNS, unpaced, 1 s   %8.1f ms  (%d names)  hostwarden host names / python %.2f\n",
              mdns, lines, hostPhase / mdns);
  std::string getent = "getent hosts";
  for (int i = 1; i <= kHosts + 1; ++i) getent += " 10.77.0." + std::to_string(i);
  double reverse = TimeCommand(getent, lines);
  std::printf("getent hosts (reverse DNS)  %8.1f ms  (%d names)\n", reverse, lines);
  SetOutputSink({});
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .netbios = hw::kNetbios,
                                           .mdns = hw::kMdns, .dns = hw::kDns});
}
