// The scan's IPv6 stage on the live path, inside the namespace lab: hosts with link-local and
// unique local addresses, one that drops echo requests and one without IPv6.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "discovery/networkscan.h"
#include "eventpump.h"
#include "labfixture.h"
#include "net/startup.h"

namespace hw {
namespace {

using Kind = ScanEvent::Kind;
using lab::Hosts;

constexpr int kHosts = 8;
constexpr int kIpv6 = 6;      // hosts 7 and 8 have IPv6 off
constexpr int kUla = 3;       // hosts 1..3 also hold fd77::
constexpr int kEchoDrop = 2;  // found through the Parameter Problem alone

TEST(LabIpv6, EveryAddressOfEveryHostIsTiedToItsMacWithinTheSweep) {
  test::App();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  CGlobalDataStorage gds;
  ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
  ASSERT_EQ(gds.SelectedPair()->adapterName, lab::kScannerInterface);
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  std::vector<ScanEvent> events;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point swept;
  QObject::connect(&scan, &CNetworkScan::Event, [&](const ScanEvent& e) {
    events.push_back(e);
    if (e.kind == Kind::SweepDone) swept = std::chrono::steady_clock::now();
  });
  ASSERT_EQ(scan.StartScanCommand(), 0);
  ASSERT_TRUE(test::PumpUntil([&] { return !events.empty() && events.back().finished; }, std::chrono::seconds(60)));

  std::set<std::string> found;  // "mac address" pairs the scan reported
  for (const ScanEvent& e : events)
    if (e.kind == Kind::Ipv6Found) found.insert(e.mac + " " + e.name);
  size_t expected = 0;
  for (const lab::LabHost& host : Hosts()) {
    std::string mac = host.mac;  // the lab lists MACs in lower case, the store in upper
    for (char& c : mac) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::vector<CItemNode*> nodes = store.nodes.CollectByMac(mac);
    ASSERT_EQ(nodes.size(), 1u) << "host " << host.index;
    const CItemNode& node = *nodes.front();
    EXPECT_EQ(node.ipAddress, host.ip) << "host " << host.index;
    EXPECT_EQ(std::set<std::string>(node.ipv6Addresses.begin(), node.ipv6Addresses.end()),
              std::set<std::string>(host.ipv6.begin(), host.ipv6.end()))
        << "host " << host.index;
    EXPECT_EQ(host.ipv6.empty(), host.index > kIpv6) << "the lab itself, host " << host.index;
    for (const std::string& a : host.ipv6) EXPECT_TRUE(found.count(node.macAddress + " " + a)) << a;
    expected += host.ipv6.size();
  }
  EXPECT_EQ(found.size(), expected) << "each address reported once";
  const auto sweepMs = std::chrono::duration_cast<std::chrono::milliseconds>(swept - start).count();
  const int arpOnlyMs = 254 * gds.GetSettings().arpDelay + 500;
  std::printf("sweep with the IPv6 stage: %lld ms; ARP requests and tail alone: about %d ms\n",
              static_cast<long long>(sweepMs), arpOnlyMs);
  // The probes' answers come in during the requests: the stage adds little beyond them.
  EXPECT_LT(sweepMs, arpOnlyMs + 2000) << "the IPv6 stage adds under 2 s";
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .ipv6 = hw::kIpv6, .ula = hw::kUla,
                                           .echoDrop = hw::kEchoDrop});
}
