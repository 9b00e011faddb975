// Port-scan wall time on the namespace lab against its floor (enabled services x 15 ms plus the
// slowest check), beside nmap -sT over the same ports. Prints figures; asserts nothing about
// time.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "labfixture.h"
#include "model/datatree.h"
#include "model/defaultservices.h"
#include "net/startup.h"
#include "operations/portscanmanager.h"
#include "support/qtapp.h"

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Measured {
  double wall = 0;
  double slowest = 0;
  int started = 0;
  std::set<uint16_t> open;
};

Measured Scan(const std::string& target, const std::vector<CItemPScan>& services, const Settings& s) {
  PortScanJob job{.target = target, .maxThreads = s.pscanMaxThreads, .connectTimeout = s.pscanTout};
  std::mutex mutex;
  Measured m;
  TcpCheckFunction timed = [&](const TcpCheckRequest& r, const CRunFlag& run) {
    Clock::time_point start = Clock::now();
    std::optional<TcpCheckResult> result = RunTcpCheck(r, run);
    std::lock_guard lock(mutex);
    m.slowest = std::max(m.slowest, Ms(Clock::now() - start));
    return result;
  };
  CRunFlag run(1);
  Clock::time_point start = Clock::now();
  PortScanRun outcome = RunPortScanManager(run, job, services, SystemClock(), timed, [&](TcpCheckResult&& r) {
    std::lock_guard lock(mutex);
    if (r.connected) m.open.insert(r.port);
  });
  m.wall = Ms(Clock::now() - start);
  m.started = outcome.started;
  return m;
}

// nmap's wall time over the same ports; -1 when nmap is not installed.
double Nmap(const std::string& target, const std::vector<CItemPScan>& services, int& open) {
  if (std::system("command -v nmap >/dev/null 2>&1") != 0) return -1;
  std::set<int> ports;
  for (const CItemPScan& s : services) ports.insert(s.port & 0xFFFF);
  std::string list;
  for (int p : ports) list += (list.empty() ? "" : ",") + std::to_string(p);
  std::string command = "nmap -sT -Pn -n --open -p " + list + " " + target + " 2>/dev/null";
  Clock::time_point start = Clock::now();
  open = 0;
  if (FILE* out = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, out))
      if (std::string(line).find("/tcp") != std::string::npos && std::string(line).find("open") != std::string::npos)
        ++open;
    pclose(out);
  }
  return Ms(Clock::now() - start);
}

TEST(PortScanBench, DefaultServicesAgainstTheFloorAndNmap) {
  test::App();
  QTemporaryDir dir;
  CGlobalDataStorage gds;
  ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
  SetOutputSink([](const std::string&) {});
  CDataTree store;
  store.AddServices(DefaultServiceRecords());
  std::vector<CItemPScan> services = store.ServiceCopies();
  const Settings settings = gds.GetSettings();
  const std::string target = lab::Hosts().at(1).ip;
  for (int round = 0; round < 3; ++round) {
    Measured m = Scan(target, services, settings);
    const double floor = m.started * 15.0 + m.slowest;
    std::printf("port scan  %8.1f ms  floor %8.1f ms  ratio %.3f  (%d services, %d slots, slowest check %.1f ms, %zu open)\n",
                m.wall, floor, m.wall / floor, m.started, settings.pscanMaxThreads, m.slowest, m.open.size());
    int open = 0;
    double nmap = Nmap(target, services, open);
    if (nmap < 0)
      std::printf("nmap -sT   not installed\n");
    else
      std::printf("nmap -sT   %8.1f ms  (%d open)  hostwarden / nmap %.2f\n", nmap, open, m.wall / nmap);
  }
  SetOutputSink({});
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) { return hw::lab::RunLabTests(argc, argv, {.hosts = 2, .tcp = 2}); }
