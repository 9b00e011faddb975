// Scan and name-query wall times on the namespace lab against their floors and against the
// sweep plus the NetBIOS query alone, beside arp-scan, nbtscan, a python multicast DNS resolver
// and getent on the same lab. Prints figures; asserts nothing about time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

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
constexpr int kIpv6 = 40;
constexpr int kUla = 20;
constexpr int kEchoDrop = 2;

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
  double sweep = 0, query = 0, total = 0;  // total: from the scan command to the scan's end
  int fresh = 0;
};

// One scan of a fresh profile; without host names when the options say so.
ScanTimes TimedScan(const std::optional<NameQueryOptions>& options) {
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan(store, threads);
  if (options) scan.SetNameQueryOptions(*options);
  Clock::time_point sweepEnd, queryEnd, end;
  bool finished = false;
  QObject::connect(&scan, &CNetworkScan::Event, [&](const ScanEvent& e) {
    if (e.kind == ScanEvent::Kind::SweepDone) sweepEnd = Clock::now();
    if (e.kind == ScanEvent::Kind::QueryDone) queryEnd = Clock::now();
    if (e.finished && !finished) end = Clock::now();
    finished = finished || e.finished;
  });
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(scan.StartScanCommand(), 0);
  while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return {Ms(sweepEnd - start), Ms(queryEnd - sweepEnd), Ms(end - start), scan.NewNodeCount()};
}

// The scan of the lab with what the name phases ask, against the sweep plus the NetBIOS query
// alone; a phase that overlaps the NetBIOS requests as it should keeps the ratio near 1. Each
// is the median of a few scans. A new phase of the scan is one more row.
struct Phases {
  const char* what;
  std::optional<NameQueryOptions> options;  // none: the scan's own, every phase it has
  bool ipv6 = false;                          // the scanner's interface has IPv6
};

// The sweep's IPv6 stage runs when the interface has IPv6 addresses: the scanner's are taken
// away and given back as the lab gave them.
void ScannerIpv6(bool on) {
  const std::string iface = lab::kScannerInterface;
  std::string command = "sysctl -q -w net.ipv6.conf." + iface + ".disable_ipv6=" + (on ? "0" : "1");
  if (on) command += " && ip -6 addr add fd77::1/64 dev " + iface + " nodad";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}
constexpr int kRounds = 3;

ScanTimes MedianScan(const Phases& phases) {
  ScannerIpv6(phases.ipv6);
  std::vector<ScanTimes> runs;
  for (int i = 0; i < kRounds; ++i) runs.push_back(TimedScan(phases.options));
  std::sort(runs.begin(), runs.end(), [](const ScanTimes& a, const ScanTimes& b) { return a.total < b.total; });
  return runs[kRounds / 2];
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

  const Phases alone = {"sweep + NetBIOS", NameQueryOptions{}};  // no host-name seams
  const ScanTimes netbiosOnly = MedianScan(alone);
  const Phases full[] = {{"sweep + NetBIOS + host names", std::nullopt},
                         {"sweep + NetBIOS + names + IPv6", std::nullopt, true}};
  std::vector<ScanTimes> fullTimes;
  for (const Phases& phases : full) fullTimes.push_back(MedianScan(phases));
  const ScanTimes& all = fullTimes.back();
  const int hosts = 254, fresh = all.fresh;
  const double pacing = double(defaults.pacing.count());
  const double sweepFloor = hosts * arpDelay + 500.0;
  const double netbiosFloor = fresh * pacing + defaults.tailMs + defaults.receiveTimeoutMs;
  // The sweep ends once the capture has stopped, which takes up to one 500 ms read wait.
  std::printf("sweep      %8.1f ms  floor %8.1f ms  ratio %.3f  (%d hosts, ARP_DELAY %d ms)\n",
              netbiosOnly.sweep, sweepFloor, netbiosOnly.sweep / sweepFloor, hosts, arpDelay);
  std::printf("NetBIOS    %8.1f ms  floor %8.1f ms  ratio %.3f  (%d new nodes)\n", netbiosOnly.query,
              netbiosFloor, netbiosOnly.query / netbiosFloor, fresh);
  std::printf("%-30s %8.1f ms  (median of %d scans)\n", alone.what, netbiosOnly.total, kRounds);
  for (size_t i = 0; i < fullTimes.size(); ++i)
    std::printf("%-30s %8.1f ms  ratio %.3f  (its name query %8.1f ms)\n", full[i].what,
                fullTimes[i].total, fullTimes[i].total / netbiosOnly.total, fullTimes[i].query);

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
  std::printf("python mDNS, unpaced, 1 s   %8.1f ms  (%d names)  hostwarden's host names add %.1f ms\n",
              mdns, lines, all.query - netbiosOnly.query);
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
                                           .mdns = hw::kMdns, .dns = hw::kDns, .ipv6 = hw::kIpv6,
                                           .ula = hw::kUla, .echoDrop = hw::kEchoDrop});
}
