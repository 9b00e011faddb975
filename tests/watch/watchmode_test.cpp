#include "model/profilefiles.h"
#include "watch/watchmode.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <numeric>
#include <system_error>

#include <QTemporaryDir>

#include "core/outputlog.h"
#include "core/result.h"
#include "discovery/eventpump.h"
#include "discovery/fakenetwork.h"
#include "support/storeannouncements.h"
#include "model/profilewriter.h"
#include "watchclock.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Kind = WatchEvent::Kind;

MacBytes HostMac(int i) { return {2, 0x48, 0x57, 0x4c, 0, uint8_t(i)}; }
std::string HostMacText(int i) { return MacToText(HostMac(i).data()); }

// TCP checks answered from a table by port; records what it was asked.
class FakeChecks {
 public:
  void Set(uint16_t port, int32_t resultClass, std::string received = {}) {
    std::lock_guard lock(mutex_);
    outcomes_[port] = {resultClass == 1, resultClass, {}, port, std::move(received)};
  }
  std::vector<std::string> Asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  WatchCheck Check() {
    return [this](const TcpCheckRequest& request, const CRunFlag&) -> std::optional<TcpCheckResult> {
      std::lock_guard lock(mutex_);
      asked_.push_back(request.host + ":" + std::to_string(request.port));
      auto it = outcomes_.find(request.port);
      if (it == outcomes_.end()) return std::nullopt;
      TcpCheckResult result = it->second;
      TextToAddr(request.host, result.address.data());
      return result;
    };
  }

 private:
  std::mutex mutex_;
  std::map<uint16_t, TcpCheckResult> outcomes_;
  std::vector<std::string> asked_;
};

class WatchModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    test::SelectFakeInterface(gds);
    Settings s = gds.GetSettings();
    s.idleTime = 2;
    gds.SetSettings(s);
    SetFrameDevices(&net);
    SetOutputSink([this](const std::string& text) { log += text; });
    threads.SetCaptureBody(net.Capture());
    scan.SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 20, .tailMs = 5,
                              .pacing = std::chrono::milliseconds(1)});
    Follow(watch);
    net.hosts["10.77.0.5"] = {HostMac(5), {{"NODE5"}}};
  }
  void TearDown() override {
    watch.Stop();
    SetOutputSink({});
    SetFrameDevices(nullptr);
  }
  // Hears a watch's events and strip lines as the window would.
  void Follow(CWatchMode& w) {
    QObject::connect(&w, &CWatchMode::Event, [this](const WatchEvent& e) { events.push_back(e); });
    QObject::connect(&w, &CWatchMode::StripLine1, [this](const std::string& text) { line1.push_back(text); });
    QObject::connect(&w, &CWatchMode::StripLine2, [this](const std::string& text) {
      line2.push_back(text);
      if (text.ends_with("ARP応答受信")) ++applied;
      if (clock) clock->Changed();
    });
  }
  CItemNode* AddWatched(const std::string& ip, int host, std::vector<WatchItem> items = {}) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = ip;
    node->macAddress = HostMacText(host);
    node->watchEnabled = 1;
    node->ResizeWatchItems(static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) node->watchItems[i] = items[i];
    return store.AddNode(std::move(node));
  }
  void StartWith(std::chrono::milliseconds limit) {
    // Settled once every request to an answering host has had its reply applied.
    clock = std::make_unique<test::CBoundedClock>(limit, [this] {
      int answering = 0;
      for (const ArpFrame& f : net.Sent()) answering += net.hosts.count(AddrToText(f.data() + 38)) > 0;
      return applied.load() >= answering;
    });
    watch.SetClock(*clock);
    ASSERT_EQ(watch.Start(), 0);
  }
  int Count(Kind kind, const std::string& ip = {}) const {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const WatchEvent& e) {
      return e.kind == kind && (ip.empty() || e.address == ip);
    }));
  }
  bool Seen(Kind kind, const std::string& ip, int times = 1) {
    return test::PumpUntil([&] { return Count(kind, ip) >= times; });
  }
  void RemoveAllNodes() {
    std::vector<RecordId> ids;
    for (const CItemNode* node : store.nodes.Snapshot()) ids.push_back(node->recordId);
    store.RemoveNodes(ids);
  }
  static WatchItem Item(uint16_t port, uint8_t enabled = 1) {
    WatchItem item;
    item.port = port;
    item.enabled = enabled;
    return item;
  }

  CGlobalDataStorage gds;
  test::FakeNetwork net;
  FakeChecks checks;
  CDataTree store;
  test::StoreAnnouncements heard{store};
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CWatchMode watch{store, threads, scan, checks.Check()};
  std::unique_ptr<test::CBoundedClock> clock;
  std::vector<WatchEvent> events;
  std::vector<std::string> line1, line2;
  std::atomic<int> applied{0};
  std::string log;
};

TEST_F(WatchModeTest, ACycleSendsChecksAndIdlesForItsFormula) {
  AddWatched("10.77.0.5", 5, {Item(21), Item(80, 0), Item(23)});
  AddWatched("10.77.0.6", 6);
  CItemNode* quiet = AddWatched("10.77.0.7", 7);
  quiet->watchEnabled = 0;
  checks.Set(21, 1, "220 ready\r\n");
  // Two nodes, two enabled items and two idle seconds: exactly one cycle fits.
  const auto cycle = 2 * 995ms + 2 * 500ms + 2 * 998ms;
  StartWith(cycle);
  ASSERT_TRUE(Seen(Kind::NodeChanged, "10.77.0.6"));
  // The next cycle's request is the last thing before the loop stands still.
  ASSERT_TRUE(test::PumpUntil([&] { return line1.size() == 8; }));
  watch.Stop();
  line1.pop_back();

  EXPECT_EQ(checks.Asked(), (std::vector<std::string>{"10.77.0.5:21", "10.77.0.5:23"}));
  std::vector<std::string> targets;
  for (const ArpFrame& f : net.Sent()) targets.push_back(AddrToText(f.data() + 38));
  EXPECT_EQ(targets, (std::vector<std::string>{"10.77.0.5", "10.77.0.6", "10.77.0.5"}));
  const std::vector<IClock::Duration> waits = clock->Waits();
  EXPECT_EQ(std::accumulate(waits.begin(), waits.end(), IClock::Duration{}), cycle);
  EXPECT_EQ(line1, (std::vector<std::string>{"10.77.0.5 ARP送信中", "10.77.0.5:21 ｺﾈｸﾄ中",
                                             "10.77.0.5:23 ｺﾈｸﾄ中", "10.77.0.6 ARP送信中",
                                             "アイドル中 +", "アイドル中 x", "アイドル中 +"}));
  // The banner landed in the first item with its port; the item without outcome kept its state.
  CItemNode* node = store.nodes.FindByKey("10.77.0.5");
  EXPECT_EQ(node->watchItems[0].receivedText, "220 ready\r\n");
  EXPECT_EQ(node->watchItems[0].state, ItemState::Unknown) << "a stop resets every check state";
}

// The strip's feed and the events come through the one queue in the order the loop and the
// replies reported them: a node's results before its end of turn, that before the cycle's end.
TEST_F(WatchModeTest, TheStripAndTheEventsTellACycleInTheOrderItRan) {
  std::vector<std::string> feed;
  QObject::connect(&watch, &CWatchMode::Event, [&](const WatchEvent& e) {
    feed.push_back("event " + std::to_string(int(e.kind)) + " " + e.address);
  });
  QObject::connect(&watch, &CWatchMode::StripBar, [&](const WatchBar& b) {
    feed.push_back("bar " + std::to_string(b.low) + ".." + std::to_string(b.high) + " at " +
                   std::to_string(b.position) + " by " + std::to_string(b.step));
  });
  QObject::connect(&watch, &CWatchMode::StripLine1, [&](const std::string& text) { feed.push_back("1 " + text); });
  QObject::connect(&watch, &CWatchMode::StripLine2, [&](const std::string& text) { feed.push_back("2 " + text); });
  QObject::connect(&watch, &CWatchMode::StripLine2Cleared, [&] { feed.push_back("2 cleared"); });
  QObject::connect(&watch, &CWatchMode::StripStepped, [&] { feed.push_back("step"); });
  AddWatched("10.77.0.5", 5, {Item(21)});
  checks.Set(21, 1);
  StartWith(995ms + 500ms + 2 * 998ms);  // one cycle; the next stands still after its request
  ASSERT_TRUE(test::PumpUntil([&] { return applied.load() == 2; })) << "the second reply never came";
  watch.Stop();
  const std::string started = "event " + std::to_string(int(Kind::Started)) + " ";
  const std::string up = "event " + std::to_string(int(Kind::Up)) + " 10.77.0.5";
  const std::string changed = "event " + std::to_string(int(Kind::NodeChanged)) + " 10.77.0.5";
  const std::string cycleDone = "event " + std::to_string(int(Kind::CycleDone)) + " ";
  const std::string stopped = "event " + std::to_string(int(Kind::Stopped)) + " ";
  EXPECT_EQ(feed, (std::vector<std::string>{
                      started, "bar 0..1 at 0 by 1", "1 10.77.0.5 ARP送信中", "2 10.77.0.5 ARP応答受信", up,
                      "1 10.77.0.5:21 ｺﾈｸﾄ中", "2 10.77.0.5:21 ｺﾈｸﾄOK", "step", changed, cycleDone,
                      "bar 0..2 at 2 by -1", "1 アイドル中 +", "step", "1 アイドル中 x", "2 cleared", "step",
                      "1 アイドル中 +", "2 cleared", "bar 0..1 at 0 by 1", "1 10.77.0.5 ARP送信中",
                      "2 10.77.0.5 ARP応答受信", stopped}));
}

// A watch whose reply processor or loop cannot start leaves nothing running: no thread, no
// capture, no consumer; the failure is returned and logged, and the next start works.
TEST_F(WatchModeTest, AStartThatFailsLeavesNothingRunning) {
  AddWatched("10.77.0.5", 5);
  for (const char* failing : {"watch receiver", "watch loop"}) {
    SCOPED_TRACE(failing);
    events.clear();
    log.clear();
    threads.SetThreadStarter([failing](const char* slot, std::function<void()> run) {
      if (std::string_view(slot) == failing)
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      return std::thread(std::move(run));
    });
    EXPECT_EQ(watch.Start(), rc::Failure);
    EXPECT_FALSE(threads.WatchExists());
    EXPECT_FALSE(threads.CaptureExists());
    EXPECT_EQ(threads.CaptureReferences(), 0);
    EXPECT_EQ(threads.Consumers().Count(), 0);
    EXPECT_TRUE(watch.On()) << "the flag stays set until the watch is switched off";
    ASSERT_TRUE(test::PumpUntil([&] { return log.find(FormatLogEntry(rc::Failure, {})) != std::string::npos; }))
        << log;
    EXPECT_EQ(Count(Kind::Started), 0);

    threads.SetThreadStarter([](const char*, std::function<void()> run) { return std::thread(std::move(run)); });
    watch.Stop();
    ASSERT_EQ(watch.Start(), 0);  // the live clock
    ASSERT_TRUE(Seen(Kind::Up, "10.77.0.5"));
    watch.Stop();
  }
}

TEST_F(WatchModeTest, ASilentNodeIsDownAtTheEndOfTheSecondCycleAndAnAnsweringOneNever) {
  AddWatched("10.77.0.5", 5);
  AddWatched("10.77.0.6", 6);  // no host answers here
  StartWith(std::chrono::hours(1));
  ASSERT_TRUE(Seen(Kind::Down, "10.77.0.6"));
  // Down comes from the countdown after the second cycle's last node, before the third's.
  const auto down = std::find_if(events.begin(), events.end(), [](auto& e) { return e.kind == Kind::Down; });
  const auto changedBefore = std::count_if(events.begin(), down, [](auto& e) { return e.kind == Kind::NodeChanged; });
  EXPECT_EQ(changedBefore, 4);
  ASSERT_TRUE(Seen(Kind::NodeChanged, "10.77.0.6", 5));
  EXPECT_EQ(Count(Kind::Down, "10.77.0.5"), 0);
  EXPECT_EQ(Count(Kind::Up, "10.77.0.5"), 1) << [&] {
    std::string s;
    for (auto& e : events) s += std::to_string(int(e.kind)) + e.address + " ";
    return s;
  }();
  store.ReadLocked([&] {
    EXPECT_EQ(NodeWatchStatus(*store.nodes.FindByKey("10.77.0.5")), WatchStatus::Up);
    EXPECT_EQ(NodeWatchStatus(*store.nodes.FindByKey("10.77.0.6")), WatchStatus::Down);
  });
  EXPECT_NE(std::find(line2.begin(), line2.end(), "10.77.0.6 応答無し"), line2.end());
  EXPECT_NE(std::find(line2.begin(), line2.end(), "10.77.0.5 ARP応答受信"), line2.end());
  watch.Stop();
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.6")->watchState, NodeState::Unknown);
}

TEST_F(WatchModeTest, ServicesStopAndAnswerAgainOnTheFirstItemWithTheirPort) {
  AddWatched("10.77.0.5", 5, {Item(80), Item(80), Item(8080, 0)});
  checks.Set(80, 3);
  StartWith(std::chrono::hours(1));
  ASSERT_TRUE(Seen(Kind::ServiceStopped, "10.77.0.5"));
  ASSERT_TRUE(Seen(Kind::NodeChanged, "10.77.0.5"));
  store.ReadLocked([&] {
    const CItemNode& node = *store.nodes.FindByKey("10.77.0.5");
    EXPECT_EQ(node.watchItems[0].state, ItemState::Refused);
    EXPECT_EQ(node.watchItems[1].state, ItemState::Unknown) << "only the first item with the port";
    EXPECT_EQ(NodeWatchStatus(node), WatchStatus::ServiceStopped);
  });
  EXPECT_EQ(heard.states.back().second, WatchStatus::ServiceStopped);
  checks.Set(80, 1, std::string("HTTP/1.0 200 OK\r\n\0tail", 22));
  ASSERT_TRUE(Seen(Kind::ServiceAnswering, "10.77.0.5"));
  EXPECT_EQ(Count(Kind::ServiceStopped), 1) << "one event per change, not per check";
  store.ReadLocked([&] {
    const WatchItem& item = store.nodes.FindByKey("10.77.0.5")->watchItems[0];
    EXPECT_EQ(item.receivedText, "HTTP/1.0 200 OK\r\n");
    EXPECT_GT(item.lastResponse, 0);
  });
}

TEST_F(WatchModeTest, RepliesFromElsewhereMoveDhcpNodesAndAdoptNewOnes) {
  CItemNode* dhcp = AddWatched("10.77.0.50", 5);
  dhcp->dhcpAssigned = 1;
  dhcp->computerName = "NODE5";
  AddWatched("10.77.0.60", 9);  // fixed address; its MAC will answer elsewhere too
  StartWith(std::chrono::hours(1));
  const uint8_t scanner[4] = {10, 77, 0, 1};
  net.Inject(test::FakeNetwork::ArpReplyFrame(HostMac(5), "10.77.0.55", test::kScannerMac.data(), scanner));
  net.Inject(test::FakeNetwork::ArpReplyFrame(HostMac(9), "10.77.0.99", test::kScannerMac.data(), scanner));
  net.Inject(test::FakeNetwork::EchoReplyFrame(HostMac(9), "fd77::9"));
  ASSERT_TRUE(Seen(Kind::Moved, "10.77.0.55"));
  ASSERT_TRUE(Seen(Kind::New, "10.77.0.99"));
  ASSERT_TRUE(Seen(Kind::Ipv6Found, "10.77.0.60")) << "joined to the first node with the MAC";
  EXPECT_EQ(store.nodes.FindByKey("10.77.0.60")->ipv6Addresses, std::vector<std::string>{"fd77::9"});
  EXPECT_EQ(std::string(dhcp->ipAddress), "10.77.0.55");
  EXPECT_NE(log.find("NODE5(02:48:57:4C:00:05) のIPが 10.77.0.50 から 10.77.0.55 へ変更されました！"),
            std::string::npos) << log;
  EXPECT_NE(store.nodes.FindByKey("10.77.0.60"), nullptr) << "a fixed node keeps its address";
  EXPECT_NE(store.nodes.FindByKey("10.77.0.99"), nullptr);
  // The new node is asked its name at once.
  ASSERT_TRUE(test::PumpUntil([&] {
    auto asked = net.NameRequests();
    return std::find(asked.begin(), asked.end(), "10.77.0.99:137/50") != asked.end();
  }));
}

// A profile written by a script: MACs in lower case or with dashes are read in the form replies
// are written in, so those nodes answer, and a DHCP node is followed by its MAC.
TEST_F(WatchModeTest, MacsWrittenInAnyCaseOrWithDashesAreMatchedByTheirReplies) {
  struct Written {
    const char* ip;
    const char* mac;
    int dhcp;
  } written[] = {{"10.77.0.5", "02:48:57:4c:00:05", 0},
                 {"10.77.0.6", "02-48-57-4C-00-06", 0},
                 {"10.77.0.50", "2-48-57-4c-0-7", 1}};
  std::vector<std::unique_ptr<CItemNode>> nodes;
  for (const Written& w : written) {
    nodes.push_back(std::make_unique<CItemNode>());
    nodes.back()->ipAddress = w.ip;
    nodes.back()->macAddress = w.mac;
    nodes.back()->watchEnabled = 1;
    nodes.back()->dhcpAssigned = w.dhcp;
  }
  QTemporaryDir dir;
  CProfileFiles files(store, dir.path().toStdString() + "/");
  ASSERT_EQ(SaveFileAtomically(files.NodeFilePath(),
                               EncodeNodeFile({nodes[0].get(), nodes[1].get(), nodes[2].get()})),
            0);
  files.LoadNodes();
  net.hosts["10.77.0.6"] = {HostMac(6), {}};
  StartWith(std::chrono::hours(1));
  const uint8_t scanner[4] = {10, 77, 0, 1};
  net.Inject(test::FakeNetwork::ArpReplyFrame(HostMac(7), "10.77.0.57", test::kScannerMac.data(), scanner));
  ASSERT_TRUE(Seen(Kind::Up, "10.77.0.5"));
  ASSERT_TRUE(Seen(Kind::Up, "10.77.0.6"));
  ASSERT_TRUE(Seen(Kind::Moved, "10.77.0.57"));
  EXPECT_EQ(Count(Kind::New), 0) << "no reply was taken for a stranger";
  // What the history records and is asked for: the one form.
  const std::map<std::string, std::string> canonical = {{"10.77.0.5", "02:48:57:4C:00:05"},
                                                        {"10.77.0.6", "02:48:57:4C:00:06"},
                                                        {"10.77.0.57", "02:48:57:4C:00:07"}};
  for (const WatchEvent& e : events) {
    if (e.kind == Kind::Up || e.kind == Kind::Moved) {
      EXPECT_EQ(e.mac, canonical.at(e.address));
    }
  }
}

TEST_F(WatchModeTest, ANewNodeFoundWhileWatchingGetsItsHostNameToo) {
  scan.SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 20, .tailMs = 5,
                            .pacing = std::chrono::milliseconds(1), .openMdnsSocket = net.MdnsSockets(),
                            .mdnsTailMs = 5});
  net.hosts["10.77.0.99"] = {HostMac(9), {}, "cam99.local"};
  StartWith(std::chrono::hours(1));
  const uint8_t scanner[4] = {10, 77, 0, 1};
  net.Inject(test::FakeNetwork::ArpReplyFrame(HostMac(9), "10.77.0.99", test::kScannerMac.data(), scanner));
  ASSERT_TRUE(Seen(Kind::New, "10.77.0.99"));
  ASSERT_TRUE(test::PumpUntil([&] {
    const CItemNode* node = store.nodes.FindByKey("10.77.0.99");
    return node && node->hostName == "cam99.local";
  }));
  EXPECT_EQ(store.newNodes.FindByKey("10.77.0.99")->hostName, "cam99.local");
}

TEST_F(WatchModeTest, ResultsForANodeDeletedOrReaddressedMeanwhileAreDropped) {
  for (bool deleted : {true, false}) {
    RemoveAllNodes();
    heard.states.clear();
    AddWatched("10.77.0.7", 7, {Item(21)});  // a host that never answers ARP
    std::promise<void> checking;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    CWatchMode held(store, threads, scan, [&](const TcpCheckRequest& request, const CRunFlag&) {
      checking.set_value();
      released.wait_for(10s);  // a test that failed before releasing it must not hang
      TcpCheckResult refused{0, 3, {}, request.port, {}};
      TextToAddr(request.host, refused.address.data());
      return std::optional<TcpCheckResult>(refused);
    });
    Follow(held);
    ASSERT_EQ(held.Start(), 0);
    ASSERT_EQ(checking.get_future().wait_for(10s), std::future_status::ready) << "no check began";
    // The UI side changes the node while its check runs on the watch thread.
    const RecordId id = store.nodes.FindByKey("10.77.0.7")->recordId;
    if (deleted)
      store.RemoveNodes({id});
    else
      store.SetNodeAddress(id, "10.77.0.77");
    release.set_value();
    // The check's result and the node's end of cycle find no node at the old address.
    ASSERT_TRUE(test::PumpUntil([&] { return !line1.empty() && line1.back().rfind("アイドル中", 0) == 0; }));
    held.Stop();
    EXPECT_TRUE(heard.states.empty()) << (deleted ? "deleted" : "re-addressed");
    if (!deleted) {
      EXPECT_EQ(store.nodes.FindByKey("10.77.0.77")->watchItems[0].state, ItemState::Unknown);
    }
  }
}

TEST_F(WatchModeTest, StopEndsAnIdlePhaseOrACheckAtOnce) {
  for (bool inCheck : {false, true}) {
    RemoveAllNodes();
    AddWatched("10.77.0.5", 5, {Item(21)});
    std::atomic<bool> checking{false};
    CWatchMode slow(store, threads, scan, [&](const TcpCheckRequest&, const CRunFlag& run) {
      checking = true;
      // Long beyond the bound below, yet a stop that is not felt fails the test, not ctest.
      SystemClock().WaitFor(run, inCheck ? 30s : 0s);
      return std::optional<TcpCheckResult>{};
    });
    Settings s = gds.GetSettings();
    s.idleTime = 30;
    gds.SetSettings(s);
    Follow(slow);
    ASSERT_EQ(slow.Start(), 0);
    ASSERT_TRUE(test::PumpUntil([&] {
      return checking.load() && (inCheck || (!line1.empty() && line1.back().rfind("アイドル中", 0) == 0));
    }));
    const auto start = std::chrono::steady_clock::now();
    slow.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << (inCheck ? "check" : "idle");
    EXPECT_FALSE(threads.WatchExists());
  }
}

// The name query and the scan beside watch mode: one query at a time serves both, each new
// node is asked once, and a scan's new nodes are the scan's.
class WatchBesideScanTest : public WatchModeTest {
 protected:
  void SetUp() override {
    WatchModeTest::SetUp();
    QObject::connect(&scan, &CNetworkScan::Event, [this](const ScanEvent& e) { scanEvents.push_back(e); });
  }
  std::string ComputerName(const std::string& ip) {
    const CItemNode* node = store.nodes.FindByKey(ip.c_str());
    return node ? std::string(node->computerName) : "(no node)";
  }
  int Requests(const std::string& ip) {
    const std::vector<std::string> asked = net.NameRequests();
    return static_cast<int>(std::count(asked.begin(), asked.end(), ip + ":137/50"));
  }
  std::string RequestsText() {
    std::string s;
    for (const std::string& r : net.NameRequests()) s += r + " ";
    return s;
  }
  bool ScanFinished() const { return !scanEvents.empty() && scanEvents.back().finished; }

  std::vector<ScanEvent> scanEvents;
};

TEST_F(WatchBesideScanTest, TwoNodesFoundOneAfterTheOtherBothGetTheirNames) {
  // The live pacing and time-outs: the second node comes while the first one's query runs.
  scan.SetNameQueryOptions({.openSocket = net.NameSockets()});
  net.hosts["10.77.0.98"] = {HostMac(8), {{"NODE98"}}};
  net.hosts["10.77.0.99"] = {HostMac(9), {{"NODE99"}}};
  StartWith(std::chrono::hours(1));
  const uint8_t scanner[4] = {10, 77, 0, 1};
  net.Inject(test::FakeNetwork::ArpReplyFrame(HostMac(8), "10.77.0.98", test::kScannerMac.data(), scanner));
  net.Inject(test::FakeNetwork::ArpReplyFrame(HostMac(9), "10.77.0.99", test::kScannerMac.data(), scanner));
  ASSERT_TRUE(Seen(Kind::New, "10.77.0.99"));
  // A query of one node takes its pacing, its tail and at most one receive time-out: 650 ms.
  const bool named = test::PumpUntil(
      [&] { return ComputerName("10.77.0.98") == "NODE98" && ComputerName("10.77.0.99") == "NODE99"; },
      15s);
  EXPECT_TRUE(named) << ComputerName("10.77.0.98") << "/" << ComputerName("10.77.0.99")
                     << ", requests: " << RequestsText();
  ASSERT_TRUE(test::PumpUntil([&] { return !threads.NameQueryExists(); }, 15s));
  EXPECT_EQ(Requests("10.77.0.98"), 1) << RequestsText();
  EXPECT_EQ(Requests("10.77.0.99"), 1) << RequestsText();
  EXPECT_EQ(store.newNodes.FindByKey("10.77.0.99")->computerName, "NODE99");
}

TEST_F(WatchBesideScanTest, ScansWhileWatchingReportEveryHostAndAreNeverAborted) {
  constexpr int kStrangers = 28;  // with the local interface, 29 new nodes a scan
  constexpr int kScans = 7;
  Settings s = gds.GetSettings();
  s.arpDelay = 1;
  gds.SetSettings(s);
  scan.SetSweepTail(30);
  std::vector<std::string> strangers;
  for (int i = 0; i < kStrangers; ++i) {
    strangers.push_back("10.77.0." + std::to_string(100 + i));
    net.hosts[strangers.back()] = {HostMac(100 + i), {{"HOST" + std::to_string(100 + i)}}};
  }
  net.hosts["10.77.0.6"] = {HostMac(6), {}};
  AddWatched("10.77.0.5", 5);
  AddWatched("10.77.0.6", 6);
  // The live clock: the watch loop sends its requests while the scans sweep.
  ASSERT_EQ(watch.Start(), 0);
  for (int run = 1; run <= kScans; ++run) {
    std::vector<RecordId> found;
    for (const CItemNode* node : store.nodes.Snapshot())
      if (node->watchEnabled != 1) found.push_back(node->recordId);
    store.RemoveNodes(found);
    scanEvents.clear();
    log.clear();
    ASSERT_EQ(scan.StartScanCommand(), 0) << "scan " << run;
    // A sweep of 254 addresses 1 ms apart, then 29 names 1 ms apart: well under a second.
    ASSERT_TRUE(test::PumpUntil([&] { return ScanFinished(); }, 20s)) << "scan " << run;
    ASSERT_TRUE(test::PumpUntil([&] { return log.find("スキャン: ") != std::string::npos; }, 10s));

    const ScanEvent& end = scanEvents.back();
    EXPECT_EQ(scan.NewNodeCount(), kStrangers + 1) << "scan " << run;
    EXPECT_FALSE(end.stoppedEarly) << "scan " << run;
    EXPECT_EQ(end.message, "29 件の新規ノードを検出しました") << "scan " << run;
    EXPECT_NE(log.find("新規ノード 28、取得した名前 28"), std::string::npos) << "scan " << run << ": " << log;
    int named = 0;
    for (const std::string& ip : strangers) named += ComputerName(ip) == "HOST" + ip.substr(ip.rfind('.') + 1);
    EXPECT_EQ(named, kStrangers) << "scan " << run;
  }
  EXPECT_EQ(Count(Kind::New), 0) << "the scans' new nodes are not the watch's";
  EXPECT_EQ(Count(Kind::Down), 0);
}

}  // namespace
}  // namespace hw
