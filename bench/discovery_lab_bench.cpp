// Scan and name-query wall times on the namespace lab against their floors, beside arp-scan
// and nbtscan on the same lab. Prints figures; asserts nothing about time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>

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

TEST(DiscoveryBench, ScanAndNameQueryAgainstFloorsAndPeers) {
  test::App();
  QTemporaryDir dir;
  CGlobalDataStorage gds;
  ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
  SetOutputSink([](const std::string&) {});
  const int arpDelay = gds.GetSettings().arpDelay;
  CDataTree store;
  CThreadManager threads;
  CNotifyReceiver receiver;
  CNetworkScan scan(store, threads);
  scan.InstallHandlers(receiver);
  Clock::time_point start, sweepEnd, queryEnd;
  bool finished = false;
  scan.observer = [&](const ScanEvent& e) {
    if (e.kind == ScanEvent::Kind::SweepDone) sweepEnd = Clock::now();
    if (e.kind == ScanEvent::Kind::QueryDone) queryEnd = Clock::now();
    finished = finished || e.finished;
  };
  start = Clock::now();
  ASSERT_EQ(scan.StartScanCommand(), 0);
  while (!finished) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  const int hosts = 254, fresh = scan.NewNodeCount();
  const double sweepFloor = hosts * arpDelay + 500.0;
  const double queryFloor = fresh * 50.0 + 100.0 + 500.0;
  // The sweep ends once the capture has stopped, which takes up to one 500 ms read wait.
  const double sweep = Ms(sweepEnd - start), query = Ms(queryEnd - sweepEnd);
  std::printf("sweep      %8.1f ms  floor %8.1f ms  ratio %.3f  (%d hosts, ARP_DELAY %d ms)\n", sweep,
              sweepFloor, sweep / sweepFloor, hosts, arpDelay);
  std::printf("name query %8.1f ms  floor %8.1f ms  ratio %.3f  (%d new nodes)\n", query, queryFloor,
              query / queryFloor, fresh);

  int lines = 0;
  double arpScan = TimeCommand("arp-scan -q -I " + std::string(lab::kScannerInterface) + " --localnet", lines);
  std::printf("arp-scan default pacing     %8.1f ms  (%d lines)  hostwarden sweep / arp-scan %.2f\n",
              arpScan, lines, sweep / arpScan);
  double arpScanPaced = TimeCommand("arp-scan -q -I " + std::string(lab::kScannerInterface) +
                                        " --localnet --interval=" + std::to_string(arpDelay),
                                    lines);
  std::printf("arp-scan --interval=%d      %8.1f ms  (%d lines)  hostwarden sweep / arp-scan %.2f\n",
              arpDelay, arpScanPaced, lines, sweep / arpScanPaced);
  double nbt = TimeCommand("nbtscan -q 10.77.0.0/24", lines);
  std::printf("nbtscan /24                 %8.1f ms  (%d names)  hostwarden query / nbtscan %.2f\n",
              nbt, lines, query / nbt);
  SetOutputSink({});
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .netbios = hw::kNetbios});
}
