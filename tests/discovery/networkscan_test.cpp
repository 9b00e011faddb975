#include "discovery/networkscan.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <future>
#include <latch>
#include <map>
#include <set>
#include <thread>

#include "core/outputlog.h"
#include "core/uiqueue.h"
#include "core/result.h"
#include "eventpump.h"
#include "fakenetwork.h"
#include "support/storeannouncements.h"

namespace hw {
namespace {

using Kind = ScanEvent::Kind;

MacBytes HostMac(int i) { return {2, 0x48, 0x57, 0x4c, 0, uint8_t(i)}; }
constexpr std::chrono::milliseconds kPacing{5};  // between two name requests

class NetworkScanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SelectInterface("10.77.0.1", "255.255.255.0");
    Settings s = gds.GetSettings();
    s.arpDelay = 1;
    gds.SetSettings(s);
    SetFrameDevices(&net);
    SetOutputSink([this](const std::string& text) { log += text; });
    threads.SetCaptureBody(net.Capture());
    scan.SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 30, .tailMs = 10,
                              .pacing = kPacing});
    scan.SetSweepTail(30);
    QObject::connect(&scan, &CNetworkScan::Event, [this](const ScanEvent& e) { events.push_back(e); });
    QObject::connect(&scan, &CNetworkScan::Refused, [this](const ScanRefusal& r) { refusals.push_back(r); });
    QObject::connect(&scan, &CNetworkScan::ProgressBegun, [this](const ProgressSetup& p) { stages.push_back(p); });
    QObject::connect(&scan, &CNetworkScan::ProgressStepped, [this] { ++steps; });
    QObject::connect(&scan, &CNetworkScan::ProgressEnded, [this] { ++progressEnded; });
    QObject::connect(&scan, &CNetworkScan::WorkerFailed, [this](const std::string& text, const std::string& caption) {
      failures.push_back({text, caption});
    });
    net.hosts["10.77.0.5"] = {HostMac(5), {{"NODE5"}, {"LABGROUP", 0x00, true}, {"NODE5", 0x20}}};
    net.hosts["10.77.0.6"] = {HostMac(6), {{"NODE6"}, {"LABTEAM", 0x00, true}}};
    net.hosts["10.77.0.7"] = {HostMac(7), {}};
    net.hosts["10.77.0.200"] = {HostMac(200), {}};
  }
  void TearDown() override {
    SetOutputSink({});
    SetFrameDevices(nullptr);
  }
  void SelectInterface(const std::string& address, const std::string& netmask) {
    test::SelectFakeInterface(gds, address, netmask);
  }
  // Runs one whole scan; the events it produced.
  std::vector<ScanEvent> Scan() {
    events.clear();
    EXPECT_EQ(scan.StartScanCommand(), 0);
    EXPECT_TRUE(scan.Busy());
    EXPECT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; }));
    EXPECT_FALSE(scan.Busy());
    EXPECT_FALSE(threads.CaptureExists());
    return events;
  }
  static std::vector<std::string> Addresses(const std::vector<ScanEvent>& events, Kind kind) {
    std::vector<std::string> out;
    for (const ScanEvent& e : events)
      if (e.kind == kind) out.push_back(e.address);
    return out;
  }

  CGlobalDataStorage gds;
  test::FakeNetwork net;
  CDataTree store;
  test::StoreAnnouncements heard{store};
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  // What the scan told.
  std::vector<ScanEvent> events;
  std::vector<ScanRefusal> refusals;
  std::vector<ProgressSetup> stages;
  int steps = 0;
  int progressEnded = 0;
  std::vector<std::pair<std::string, std::string>> failures;
  std::string log;
};

std::vector<std::pair<std::string, int>> Stages(const std::vector<ProgressSetup>& stages) {
  std::vector<std::pair<std::string, int>> out;
  for (const ProgressSetup& p : stages) out.push_back({p.caption, p.steps});
  return out;
}

TEST_F(NetworkScanTest, FirstScanRecordsEveryHostOnceThenAsksTheirNames) {
  ASSERT_EQ(scan.StartScanCommand(), 0);
  // The local interface is recorded synchronously, before any reply from the wire.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, Kind::New);
  EXPECT_EQ(events[0].address, "10.77.0.1");
  EXPECT_EQ(events[0].mac, "02:48:57:4C:00:00");
  ASSERT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; }));

  std::vector<std::string> found = Addresses(events, Kind::New);
  EXPECT_EQ(found, (std::vector<std::string>{"10.77.0.1", "10.77.0.5", "10.77.0.6", "10.77.0.7",
                                             "10.77.0.200"}));
  EXPECT_EQ(scan.NewNodeCount(), 5);
  EXPECT_EQ(store.nodes.Count(), 5);
  EXPECT_EQ(net.Sent().size(), 254u);

  // Names: one request per new node, in container order; suffix 0x00 entries applied.
  std::vector<std::string> expectedRequests;
  for (const std::string& a : found) expectedRequests.push_back(a + ":137/50");
  EXPECT_EQ(net.NameRequests(), expectedRequests);
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.5")->computerName, "NODE5");
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.5")->workgroup, "LABGROUP");
  EXPECT_EQ(store.newNodes.FindByKey("10.77.0.6")->computerName, "NODE6");
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.6")->workgroup, "LABTEAM");
  EXPECT_NE(store.workgroups.FindByKey("LABGROUP"), nullptr);
  EXPECT_NE(store.workgroups.FindByKey("LABTEAM"), nullptr);
  EXPECT_EQ(Addresses(events, Kind::NameApplied).size(), 4u);
  ASSERT_NE(store.segments.FindByKey("10.77.0.0"), nullptr);
  EXPECT_EQ(store.segments.FindByKey("10.77.0.0")->netmask, "255.255.255.0");

  const ScanEvent& end = events.back();
  EXPECT_EQ(end.kind, Kind::QueryDone);
  EXPECT_FALSE(end.stoppedEarly);
  EXPECT_EQ(end.message, "5 件の新規ノードを検出しました");
  EXPECT_TRUE(refusals.empty() && failures.empty());

  // One summary line in the log: the addresses swept, the four hosts' replies and new nodes
  // (the local interface is neither), and the names learnt.
  test::PumpUntil([this] { return log.find("スキャン: ") != std::string::npos; });
  const size_t at = log.find("スキャン: ");
  ASSERT_NE(at, std::string::npos) << log;
  const std::string line = log.substr(at, log.find("\r\n", at) - at);
  EXPECT_NE(line.find(" 254 アドレス、応答 4、新規ノード 4、取得した名前 4"), std::string::npos) << line;
  EXPECT_EQ(log.find("スキャン: ", at + 1), std::string::npos);

  // Each stage with its steps; the last request of the sweep is not a step.
  EXPECT_EQ(Stages(stages), (std::vector<std::pair<std::string, int>>{{"スキャンしています...", 255},
                                                                      {"コンピュータ名を問い合わせ中...", 5}}));
  EXPECT_EQ(steps, 253 + 5);
  EXPECT_EQ(progressEnded, 1);
  EXPECT_EQ(heard.Ids("new nodes cleared").size(), 1u);
  EXPECT_EQ(heard.Ids("new node added").size(), 5u);
}

// A scan pressed again while its sweep runs does nothing, and says nothing.
TEST_F(NetworkScanTest, ScanPressedDuringTheSweepIsRefusedQuietly) {
  ASSERT_EQ(scan.StartScanCommand(), 0);
  EXPECT_NE(scan.StartScanCommand(), 0);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].reason, ScanRefusal::Reason::ScanRunning);
  EXPECT_EQ(refusals[0].text, "");
  EXPECT_EQ(stages.size(), 1u);
  ASSERT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; }));
  EXPECT_EQ(events.back().message, "5 件の新規ノードを検出しました");
}

TEST_F(NetworkScanTest, SecondScanFindsNothingNewAndAsksNoName) {
  Scan();
  std::vector<ScanEvent> second = Scan();
  EXPECT_TRUE(Addresses(second, Kind::New).empty());
  EXPECT_EQ(Addresses(second, Kind::Up).size(), 5u);
  EXPECT_EQ(second.back().kind, Kind::SweepDone);
  EXPECT_EQ(second.back().message, "新たなノードは見つかりませんでした。");
  EXPECT_EQ(net.SocketsOpened(), 1);
  EXPECT_EQ(store.newNodes.Count(), 0);
  EXPECT_EQ(store.nodes.Count(), 5);
}

TEST_F(NetworkScanTest, DhcpNodeIsFollowedAndAFixedTwinAlsoYieldsANewNode) {
  Scan();
  store.nodes.FindByKey("10.77.0.7")->dhcpAssigned = 1;
  // A fixed-address node that carries the same MAC as the DHCP node.
  auto twin = std::make_unique<CItemNode>();
  twin->ipAddress = "10.77.0.70";
  twin->macAddress = "02:48:57:4C:00:07";
  store.AddNode(std::move(twin));
  net.hosts["10.77.0.77"] = net.hosts["10.77.0.7"];
  net.hosts.erase("10.77.0.7");
  log.clear();

  std::vector<ScanEvent> second = Scan();
  EXPECT_EQ(Addresses(second, Kind::Moved), std::vector<std::string>{"10.77.0.77"});
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.77")->macAddress, "02:48:57:4C:00:07");
  EXPECT_NE(store.nodes.FindByKey("10.77.0.70"), nullptr) << "the fixed node keeps its address";
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.7"), nullptr);
  EXPECT_NE(log.find("DHCPノードのIPアドレスが変更されました。\r\n  (02:48:57:4C:00:07) のIPが "
                     "10.77.0.7 から 10.77.0.77 へ変更されました！"),
            std::string::npos)
      << log;
  EXPECT_EQ(Addresses(second, Kind::New), std::vector<std::string>{"10.77.0.77"});
  EXPECT_EQ(store.newNodes.Count(), 1);
  EXPECT_EQ(store.nodes.Count(), 6) << "the moved node already holds the new address";
  EXPECT_EQ(second.back().message, "1 件の新規ノードを検出しました");
}

// A fatal socket error is shown in a box from the UI thread; the scan still ends with its count.
TEST_F(NetworkScanTest, NameSocketFailuresAreShownAndTheQueryEndsNormally) {
  struct Case {
    bool timeoutFails;
    int receiveErrno;
    std::pair<std::string, std::string> failure;  // text, caption
    size_t requests;
  };
  const Case cases[] = {
      {true, 0, {"setsockopt エラー!", "致命的なエラー"}, 0},
      {false, EIO, {"recvfrom エラー (WSAGetLastError = 5)", "致命的エラー"}, 5},
  };
  for (const Case& c : cases) {
    std::vector<RecordId> known;
    for (const CItemNode* node : store.nodes.Snapshot()) known.push_back(node->recordId);
    store.RemoveNodes(known);
    failures.clear();
    net.receiveTimeoutFails = c.timeoutFails;
    net.receiveErrno = c.receiveErrno;
    const size_t before = net.NameRequests().size();
    std::vector<ScanEvent> run = Scan();
    EXPECT_EQ(net.NameRequests().size() - before, c.requests) << c.failure.first;
    EXPECT_FALSE(run.back().stoppedEarly) << c.failure.first;
    EXPECT_EQ(run.back().message, "5 件の新規ノードを検出しました") << c.failure.first;
    EXPECT_EQ(failures, (std::vector<std::pair<std::string, std::string>>{c.failure}));
    EXPECT_NE(log.find(c.failure.first), std::string::npos) << log;
  }
}

TEST_F(NetworkScanTest, AbortDuringTheSweepEndsWithoutNameQuery) {
  net.afterSend = [this](int index) {
    if (index == 5) PostCall([this] { scan.Abort(); });
  };
  std::vector<ScanEvent> run = Scan();
  EXPECT_EQ(run.back().kind, Kind::SweepDone);
  EXPECT_TRUE(run.back().stoppedEarly);
  EXPECT_EQ(run.back().message, "処理を中断しました。");
  EXPECT_EQ(run.back().result, 0) << "an abort is no failure";
  EXPECT_LT(net.Sent().size(), 254u);
  EXPECT_EQ(net.SocketsOpened(), 0);
  EXPECT_EQ(stages.size(), 1u);
  EXPECT_EQ(progressEnded, 1);
}

TEST_F(NetworkScanTest, AFailedSweepEndsWithItsReasonLogged) {
  net.failSendAt = 3;
  std::vector<ScanEvent> run = Scan();
  EXPECT_TRUE(run.back().stoppedEarly);
  EXPECT_EQ(run.back().result, rc::SenderSendFailed);
  EXPECT_EQ(run.back().message, "処理を中断しました。");
  EXPECT_NE(log.find("pcap_sendpacket に失敗しました"), std::string::npos) << log;
}

TEST_F(NetworkScanTest, ScanPressedDuringTheNameQuerySaysWhyNothingStarts) {
  std::latch queryHeld(1);
  net.afterNameRequest = [&](int index) {
    if (index == 1) queryHeld.wait();
  };
  ASSERT_EQ(scan.StartScanCommand(), 0);
  ASSERT_TRUE(test::PumpUntil([this] { return threads.NameQueryExists(); }));
  EXPECT_NE(scan.StartScanCommand(), 0);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].reason, ScanRefusal::Reason::NameQueryRunning);
  EXPECT_EQ(refusals[0].text, "コンピュータ名の問い合わせ中です。終わってからスキャンしてください。");
  queryHeld.count_down();
  ASSERT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; }));
}

TEST_F(NetworkScanTest, AbortDuringTheNameQueryStopsBeforeTheNextRequest) {
  net.afterNameRequest = [this](int index) {
    if (index == 1) threads.AbortNameQuery();
  };
  std::vector<ScanEvent> run = Scan();
  EXPECT_EQ(net.NameRequests().size(), 1u);
  EXPECT_EQ(run.back().kind, Kind::QueryDone);
  EXPECT_TRUE(run.back().stoppedEarly);
  EXPECT_EQ(run.back().message, "処理を中断しました。");
}

// Beside watch mode: what watch mode saw during the sweep and the scan's processor did not
// is still the scan's; and the end of a run the query no longer waits for changes nothing.
TEST_F(NetworkScanTest, RepliesHandedOverDuringTheSweepCountForTheScanOnce) {
  ASSERT_EQ(scan.StartScanCommand(), 0);
  const ArpSender seenByBoth{{10, 77, 0, 5}, HostMac(5)};
  const ArpSender missed{{10, 77, 0, 240}, HostMac(240)};  // no host answers the sweep there
  EXPECT_TRUE(scan.TakeReply(seenByBoth));
  EXPECT_TRUE(scan.TakeReply(missed));
  EXPECT_TRUE(scan.TakeReply(missed));
  ASSERT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; }));
  EXPECT_FALSE(scan.TakeReply(missed)) << "after the sweep, replies are watch mode's again";
  const std::vector<std::string> found = Addresses(events, Kind::New);
  EXPECT_EQ(std::count(found.begin(), found.end(), "10.77.0.5"), 1);
  EXPECT_EQ(std::count(found.begin(), found.end(), "10.77.0.240"), 1);
  EXPECT_EQ(scan.NewNodeCount(), 6);
  EXPECT_EQ(events.back().message, "6 件の新規ノードを検出しました");
  const std::vector<std::string> asked = net.NameRequests();
  EXPECT_EQ(std::count(asked.begin(), asked.end(), "10.77.0.240:137/50"), 1);
}

TEST_F(NetworkScanTest, AnEndPostedForAnotherRunLeavesTheRunningQueryAlone) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  net.afterNameRequest = [&](int index) {
    if (index == 1) released.wait_for(std::chrono::seconds(10));
  };
  ASSERT_EQ(scan.StartScanCommand(), 0);
  // The request leaves on the sender's thread and posts nothing while held: look every 20 ms.
  ASSERT_TRUE(test::WaitForEvents([this] { return !net.NameRequests().empty(); }, std::chrono::seconds(20)));
  // An end no run of this query reported, stopped early, and a mark behind it.
  bool marked = false;
  scan.ReportsOfNameRun(0, 0).done(true, 0);
  PostCall([&] { marked = true; });
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(test::PumpUntil([&] { return marked; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the end joined the run";
  release.set_value();
  ASSERT_TRUE(test::PumpUntil([this] { return !events.empty() && events.back().finished; }));
  EXPECT_EQ(net.NameRequests().size(), 5u);
  EXPECT_FALSE(events.back().stoppedEarly);
  EXPECT_EQ(events.back().message, "5 件の新規ノードを検出しました");
}

// A scan closed while its workers run stops and joins them before it goes, and forgets what
// they queued for it: no report runs on the scan once it has gone (under ASan, a use after
// free otherwise).
TEST_F(NetworkScanTest, AScanDestroyedWhileItsWorkersRunStopsThemFirst) {
  struct Case {
    const char* what;
    int32_t arpDelayMs;
    bool inNameQuery;  // else in the sweep
  };
  for (const Case& c : {Case{"sweeping", 50, false}, Case{"asking names", 1, true}}) {
    store.RemoveNodes([&] {
      std::vector<RecordId> known;
      for (const CItemNode* node : store.nodes.Snapshot()) known.push_back(node->recordId);
      return known;
    }());
    Settings s = gds.GetSettings();
    s.arpDelay = c.arpDelayMs;  // at 50 ms the sweep lasts over ten seconds
    gds.SetSettings(s);
    auto doomed = std::make_unique<CNetworkScan>(store, threads);
    // After its first request the name query waits far longer than the test.
    doomed->SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 30, .tailMs = 10,
                                 .pacing = std::chrono::seconds(600)});
    doomed->SetSweepTail(30);
    const size_t asked = net.NameRequests().size();
    const size_t sentBefore = net.Sent().size();
    ASSERT_EQ(doomed->StartScanCommand(), 0) << c.what;
    if (c.inNameQuery) {
      ASSERT_TRUE(test::PumpUntil([&] { return net.NameRequests().size() > asked; })) << c.what;
    } else {
      // Not pumped: the sweep's steps stay queued for the scan.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (net.Sent().size() < sentBefore + 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_GE(net.Sent().size(), sentBefore + 3) << c.what;
    }
    const auto start = std::chrono::steady_clock::now();
    doomed.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << c.what;
    EXPECT_FALSE(threads.ArpSenderExists()) << c.what;
    EXPECT_FALSE(threads.ScanReceiverExists()) << c.what;
    EXPECT_FALSE(threads.NameQueryExists()) << c.what;
    EXPECT_FALSE(threads.CaptureExists()) << c.what;
    const size_t sent = net.Sent().size();
    FlushPostedCalls();
    EXPECT_EQ(net.Sent().size(), sent) << c.what;
    if (!c.inNameQuery) {
      EXPECT_LT(sent - sentBefore, 254u) << c.what << ": the sweep was not cut short";
    }
  }
}

// The host-name part of the query: multicast DNS, and reverse DNS for what it leaves.
class HostNameScanTest : public NetworkScanTest {
 protected:
  void SetUp() override {
    NetworkScanTest::SetUp();
    scan.SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 30, .tailMs = 10,
                              .pacing = kPacing, .openMdnsSocket = net.MdnsSockets(), .mdnsTailMs = 20,
                              .reverseLookup = std::make_shared<CReverseLookup>(net.Reverse())});
    net.hosts["10.77.0.5"].mdnsName = "node5.local";        // NetBIOS and multicast DNS
    net.hosts["10.77.0.7"].mdnsName = "printer7.local";
    // Another node on the link answers for 10.77.0.6: a name it chose, not taken.
    net.hosts["10.77.0.6"].mdnsName = "attacker.local";
    net.hosts["10.77.0.6"].mdnsFrom = "10.77.0.7";
    net.hosts["10.77.0.8"] = {HostMac(8), {}, "mac8.local", "", "mac8.lab.example"};
    net.hosts["10.77.0.200"].dnsName = "nas200.lab.example";  // reverse DNS only
  }
  std::string HostName(const std::string& address) {
    const CItemNode* node = store.nodes.FindByKey(address.c_str());
    const CItemNewNode* newNode = store.newNodes.FindByKey(address.c_str());
    EXPECT_TRUE(node && newNode) << address;
    if (!node || !newNode) return "?";
    EXPECT_EQ(node->hostName, newNode->hostName) << address;
    return node->hostName;
  }
};

TEST_F(HostNameScanTest, NodesGetHostNamesFromMulticastThenReverseDnsBeforeTheScanEnds) {
  std::vector<ScanEvent> run = Scan();
  const std::vector<std::string> found = Addresses(run, Kind::New);
  ASSERT_EQ(found.size(), 6u);

  // One question per new node, all in one datagram to the group, out of the scanned interface.
  const std::vector<std::vector<uint8_t>> queries = BuildReverseQueries(found);
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(net.MdnsRequests(), std::vector<std::string>{"224.0.0.251:5353/" + std::to_string(queries[0].size())});
  EXPECT_EQ(net.MdnsInterfaces(), std::vector<std::string>{"10.77.0.1"});

  EXPECT_EQ(HostName("10.77.0.5"), "node5.local");
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.5")->computerName, "NODE5");
  EXPECT_EQ(HostName("10.77.0.7"), "printer7.local");
  EXPECT_EQ(HostName("10.77.0.8"), "mac8.local");  // multicast DNS wins over the PTR record
  EXPECT_EQ(HostName("10.77.0.200"), "nas200.lab.example");
  EXPECT_EQ(HostName("10.77.0.1"), "");
  EXPECT_EQ(HostName("10.77.0.6"), "");  // named only by another host

  std::map<std::string, std::string> named;
  for (const ScanEvent& e : run)
    if (e.kind == Kind::HostNameApplied) {
      EXPECT_TRUE(named.emplace(e.address, e.name).second) << e.address;
    }
  EXPECT_EQ(named, (std::map<std::string, std::string>{{"10.77.0.5", "node5.local"},
                                                       {"10.77.0.7", "printer7.local"},
                                                       {"10.77.0.8", "mac8.local"},
                                                       {"10.77.0.200", "nas200.lab.example"}}));
  EXPECT_EQ(run.back().kind, Kind::QueryDone);
  EXPECT_FALSE(run.back().stoppedEarly);
  EXPECT_EQ(run.back().message, "6 件の新規ノードを検出しました");
  // A step for each NetBIOS request; the questions went with the first.
  ASSERT_EQ(stages.size(), 2u);
  EXPECT_EQ(stages.back().steps, 6);
  EXPECT_EQ(steps, 253 + 6);
}

// The multicast questions leave with the first NetBIOS request, so a stop after it still has
// every node asked; it ends the query at once, without the NetBIOS requests left.
TEST_F(HostNameScanTest, AbortAfterTheFirstRequestEndsTheQueryAsAbortedWithTheQuestionsAsked) {
  net.afterNameRequest = [this](int index) {
    if (index == 2) threads.AbortNameQuery();  // the first NetBIOS request, then the questions
  };
  std::vector<ScanEvent> run = Scan();
  EXPECT_EQ(net.NameRequests().size(), 1u);
  EXPECT_EQ(net.MdnsRequests().size(), 1u);
  EXPECT_TRUE(run.back().stoppedEarly);
  EXPECT_EQ(run.back().message, "処理を中断しました。");
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.5")->computerName, "");
}

TEST_F(HostNameScanTest, AMulticastSocketThatCannotBeSetUpIsLoggedAndReverseDnsStillNames) {
  scan.SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 30, .tailMs = 10,
                            .pacing = kPacing, .openMdnsSocket = [](const std::string&) { return nullptr; },
                            .reverseLookup = std::make_shared<CReverseLookup>(net.Reverse())});
  std::vector<ScanEvent> run = Scan();
  EXPECT_TRUE(net.MdnsRequests().empty());
  EXPECT_NE(log.find("マルチキャストDNSのソケットを用意できません: 10.77.0.1"), std::string::npos) << log;
  EXPECT_EQ(HostName("10.77.0.8"), "mac8.lab.example");
  EXPECT_EQ(HostName("10.77.0.5"), "");
  EXPECT_FALSE(run.back().stoppedEarly);
  EXPECT_EQ(run.back().message, "6 件の新規ノードを検出しました");
  EXPECT_TRUE(failures.empty());
}

TEST_F(NetworkScanTest, SendHandleThatDoesNotOpenStillRecordsTheLocalNode) {
  net.openFails = true;
  std::vector<ScanEvent> run = Scan();
  EXPECT_EQ(Addresses(run, Kind::New), std::vector<std::string>{"10.77.0.1"});
  EXPECT_TRUE(run.back().stoppedEarly);
  EXPECT_EQ(run.back().result, rc::SenderOpenFailed);
  EXPECT_NE(log.find("fake: permission denied: fake0"), std::string::npos) << log;
}

struct RefusalCase {
  const char* what;
  std::string address, netmask;
  bool noInterface;
};

class ScanRefusalTest : public NetworkScanTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ScanRefusalTest, SweepsNothingAndSaysWhy) {
  const RefusalCase& c = GetParam();
  SelectInterface(c.address, c.netmask);
  if (c.noInterface) gds.pairs.clear(), gds.SelectPair(0);
  EXPECT_NE(scan.StartScanCommand(), 0) << c.what;
  ASSERT_EQ(refusals.size(), 1u) << c.what;
  EXPECT_EQ(refusals[0].reason, ScanRefusal::Reason::CannotSweep) << c.what;
  EXPECT_FALSE(refusals[0].text.empty()) << c.what;
  EXPECT_TRUE(stages.empty()) << c.what;
  EXPECT_FALSE(scan.Busy()) << c.what;
  EXPECT_FALSE(threads.ScanReceiverExists()) << c.what;
  EXPECT_FALSE(threads.ArpSenderExists()) << c.what;
  EXPECT_EQ(store.segments.Count(), 0) << c.what;
  EXPECT_TRUE(events.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Interfaces, ScanRefusalTest,
                         ::testing::Values(RefusalCase{"no IPv4 address", "", "", false},
                                           RefusalCase{"/31", "10.77.0.4", "255.255.255.254", false},
                                           RefusalCase{"/32", "10.77.0.4", "255.255.255.255", false},
                                           RefusalCase{"/8", "10.77.0.4", "255.0.0.0", false},
                                           RefusalCase{"no interface", "", "", true}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace hw
