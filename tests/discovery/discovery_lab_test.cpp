// The scan and the name query on the live path, inside the namespace lab: real ARP replies
// from the test hosts' kernels, real node-status answers from nmbd.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <map>

#include "core/outputlog.h"
#include "core/result.h"
#include "discovery/networkscan.h"
#include "eventpump.h"
#include "fakeviews.h"
#include "labfixture.h"
#include "net/startup.h"

namespace hw {
namespace {

using Kind = ScanEvent::Kind;
using lab::Hosts;
using lab::Scanner;

constexpr int kHosts = 40;
constexpr int kNetbios = 6;

class LabScan : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(InitialiseGlobalState(gds, dir.path().toStdString() + "/hostwarden"), rc::Ok);
    ASSERT_TRUE(gds.SelectedPair());
    ASSERT_EQ(gds.SelectedPair()->adapterName, lab::kScannerInterface);
    SetOutputSink([this](const std::string& text) { log += text; });
    scan.InstallHandlers(receiver);
    scan.observer = [this](const ScanEvent& e) { events.push_back(e); };
  }
  void TearDown() override { SetOutputSink({}); }

  std::vector<ScanEvent> Scan() {
    events.clear();
    EXPECT_EQ(scan.StartScanCommand(), 0);
    EXPECT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; },
                                std::chrono::seconds(60)));
    return events;
  }
  static std::map<std::string, int> Count(const std::vector<ScanEvent>& events, Kind kind) {
    std::map<std::string, int> counts;
    for (const ScanEvent& e : events)
      if (e.kind == kind) ++counts[e.address];
    return counts;
  }

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  test::ViewSet views{gds};
  CDataTree store;
  CThreadManager threads;
  CNotifyReceiver receiver;
  CNetworkScan scan{store, threads};
  std::vector<ScanEvent> events;
  std::string log;
};

TEST_F(LabScan, EveryHostOnceLocalFirstThenNamesAndWorkgroups) {
  std::vector<ScanEvent> run = Scan();
  ASSERT_FALSE(run.empty());
  EXPECT_EQ(run.front().kind, Kind::New);
  EXPECT_EQ(run.front().address, Scanner().ip);
  std::map<std::string, int> found = Count(run, Kind::New);
  EXPECT_EQ(found.size(), Hosts().size());
  for (const lab::LabHost& h : Hosts()) {
    EXPECT_EQ(found[h.ip], 1) << h.ip;
    CItemNode* node = store.nodes.FindByKey(h.ip.c_str());
    ASSERT_NE(node, nullptr) << h.ip;
    std::string mac = h.mac;
    for (char& c : mac) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(FieldText(node->macAddress), mac) << h.ip;
    EXPECT_EQ(FieldText(node->computerName), h.netbiosName) << h.ip;
    EXPECT_EQ(FieldText(node->workgroup), h.workgroup) << h.ip;
    if (!h.workgroup.empty()) EXPECT_NE(store.workgroups.FindByKey(h.workgroup.c_str()), nullptr);
  }
  EXPECT_EQ(scan.NewNodeCount(), kHosts + 1);
  EXPECT_EQ(run.back().kind, Kind::QueryDone);
  EXPECT_EQ(run.back().message, std::to_string(kHosts + 1) + " 件の新規ノードを検出しました");
  EXPECT_FALSE(threads.CaptureExists());
}

TEST_F(LabScan, SecondScanFindsNoNewNode) {
  Scan();
  std::vector<ScanEvent> second = Scan();
  EXPECT_TRUE(Count(second, Kind::New).empty());
  EXPECT_EQ(Count(second, Kind::Up).size(), Hosts().size());
  EXPECT_EQ(second.back().message, "新たなノードは見つかりませんでした。");
}

TEST_F(LabScan, MovedDhcpNodeIsFollowedAndItsFixedTwinYieldsANewNode) {
  Scan();
  const lab::LabHost host = Hosts()[10];
  const std::string newIp = "10.77.0.150";
  CItemNode* node = store.nodes.FindByKey(host.ip.c_str());
  ASSERT_NE(node, nullptr);
  node->dhcpAssigned = 1;
  auto twin = std::make_unique<CItemNode>();
  CopyText(twin->ipAddress, "10.77.0.149");
  CopyText(twin->macAddress, FieldText(node->macAddress));
  store.AddNode(std::move(twin));
  ASSERT_EQ(lab::LabCommand({"move", std::to_string(host.index), newIp}), 0);
  log.clear();

  std::vector<ScanEvent> second = Scan();
  ASSERT_EQ(lab::LabCommand({"move", std::to_string(host.index), host.ip}), 0);
  EXPECT_EQ(Count(second, Kind::Moved), (std::map<std::string, int>{{newIp, 1}}));
  EXPECT_EQ(FieldText(node->ipAddress), newIp);
  std::string sentence = "(" + std::string(FieldText(node->macAddress)) + ") のIPが " + host.ip +
                         " から " + newIp + " へ変更されました！";
  EXPECT_NE(log.find("DHCPノードのIPアドレスが変更されました。\r\n  " + sentence), std::string::npos)
      << log;
  EXPECT_EQ(Count(second, Kind::New), (std::map<std::string, int>{{newIp, 1}}));
  EXPECT_EQ(second.back().message, "1 件の新規ノードを検出しました");
}

TEST_F(LabScan, EarlyAbortStopsTheSweepWithoutNameQuery) {
  ASSERT_EQ(scan.StartScanCommand(), 0);
  CNotifyReceiver::Post({UM_SCAN_ABORT, {}});
  ASSERT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; }));
  EXPECT_EQ(events.back().kind, Kind::SweepDone);
  EXPECT_TRUE(events.back().stoppedEarly);
  EXPECT_EQ(events.back().message, "処理を中断しました。");
  EXPECT_TRUE(Count(events, Kind::NameApplied).empty());
  EXPECT_LT(Count(events, Kind::New).size(), Hosts().size());
  EXPECT_FALSE(threads.NameQueryExists());
}

// The headless front end end to end: prints every host, saves a profile that reads back.
TEST(LabCli, ScanPrintsEveryHostAndSavesTheProfile) {
  QTemporaryDir dir;
  std::string command = std::string(HW_CLI) + " --dir " + dir.path().toStdString() +
                        " scan --save 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::map<std::string, int> fresh;
  std::string lastMessage;
  char line[512];
  while (std::fgets(line, sizeof line, out)) {
    std::string text(line);
    if (text.rfind("new\t", 0) == 0) ++fresh[text.substr(4, text.find('\t', 4) - 4)];
    if (text.rfind("message\t", 0) == 0) lastMessage = text;
  }
  EXPECT_EQ(pclose(out), 0);
  EXPECT_EQ(fresh.size(), Hosts().size());
  for (const lab::LabHost& h : Hosts()) EXPECT_EQ(fresh[h.ip], 1) << h.ip;
  EXPECT_EQ(lastMessage, "message\tスキャン結果\t" + std::to_string(kHosts + 1) + " 件の新規ノードを検出しました\n");
  CDataTree saved;
  saved.SetDirectory(dir.path().toStdString());
  saved.LoadAll();
  EXPECT_EQ(saved.nodes.Count(), kHosts + 1);
  EXPECT_EQ(FieldText(saved.nodes.FindByKey(Hosts()[1].ip.c_str())->computerName), Hosts()[1].netbiosName);
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = hw::kHosts, .netbios = hw::kNetbios});
}
