// Watch mode on the live path, inside the namespace lab: real ARP replies from the hosts'
// kernels, TCP checks against the lab's listening, silent, closed and filtered ports, nmbd's
// answers for nodes that appear while watching, and hosts that go away and come back.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

#include "core/outputlog.h"
#include "core/result.h"
#include "discovery/eventpump.h"
#include "support/storeannouncements.h"
#include "labfixture.h"
#include "net/addresstext.h"
#include "watch/watchmode.h"
#include "watchlab.h"

namespace hw {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Kind = WatchEvent::Kind;
using lab::Hosts;

// Hosts 1 and 2 run nmbd, hosts 1 to 4 offer the TCP services; each test has hosts of its own.
constexpr int kHosts = 6;
constexpr int kNetbios = 2;
constexpr int kTcp = 4;
constexpr int kReplacedHost = 1;  // its address is in the profile under another MAC
constexpr int kAnnouncingHost = 2;
constexpr int kServiceHost = 3;
constexpr int kStoppingHost = 4;
constexpr int kSilencedHost = 5;
constexpr int kDhcpHost = 6;
constexpr int kTimeoutMs = 300;

const lab::LabHost& Host(int index) { return Hosts().at(index); }
std::string Ip(int index) { return Host(index).ip; }
std::string MacText(int index) { return test::MacText(Host(index)); }
std::string Port(const std::string& ip, uint16_t port) { return ip + ":" + std::to_string(port); }
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

class LabWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InitialiseWatchLab(gds, dir, kTimeoutMs);
    SetSetting([](Settings& s) { s.idleTime = 1; });
    SetOutputSink([this](const std::string& text) { log += text; });
    QObject::connect(&watch, &CWatchMode::Event, [this](const WatchEvent& e) { Note(EventText(e)); });
    QObject::connect(&watch, &CWatchMode::StripLine1, [this](const std::string& text) {
      if (text.ends_with(" ARP送信中")) Note("send " + text.substr(0, text.find(' ')));
      if (text.ends_with(" ｺﾈｸﾄ中")) Note("check " + text.substr(0, text.find(' ')));
      if (text == "アイドル中 +") Note("idle");
    });
    QObject::connect(&watch, &CWatchMode::StripLine2, [this](const std::string& text) { Note("line2 " + text); });
    QObject::connect(&watch, &CWatchMode::StripLine2Cleared, [this] { Note("line2 "); });
  }
  void TearDown() override {
    watch.Stop();
    EXPECT_FALSE(threads.WatchExists());
    SetOutputSink({});
  }

  static std::string EventText(const WatchEvent& e) {
    switch (e.kind) {
      case Kind::Up: return "up " + e.address;
      case Kind::Down: return "down " + e.address;
      case Kind::ServiceStopped: return "stopped " + Port(e.address, e.port);
      case Kind::ServiceAnswering: return "answering " + Port(e.address, e.port);
      case Kind::Moved: return "moved " + e.oldAddress + ">" + e.address;
      case Kind::New: return "new " + e.address;
      case Kind::Ipv6Found: return "ipv6 " + e.ipv6;
      case Kind::NodeChanged: return "changed " + e.address;
      case Kind::Started: return "watch-started";
      case Kind::Stopped: return "watch-stopped";
      case Kind::CycleDone: break;
    }
    return {};
  }
  void Note(std::string text) { timeline.push_back({Clock::now(), std::move(text)}); }

  CItemNode* AddWatched(int host, const std::vector<uint16_t>& ports = {}) {
    return store.AddNode(test::WatchedNode(Host(host), ports));
  }
  void SetSetting(void (*change)(Settings&)) {
    Settings s = gds.GetSettings();
    change(s);
    gds.SetSettings(s);
  }

  // Position of the first entry equal to text at or after from; npos when none.
  size_t Find(const std::string& text, size_t from = 0) const {
    for (size_t i = from; i < timeline.size(); ++i)
      if (timeline[i].text == text) return i;
    return std::string::npos;
  }
  bool WaitFor(const std::string& text, size_t from = 0, std::chrono::seconds limit = 30s) {
    return test::PumpUntil([&] { return Find(text, from) != std::string::npos; }, limit);
  }
  // The entries from `from` on whose text starts with one of the prefixes.
  std::vector<std::string> Entries(size_t from, std::vector<std::string> prefixes) const {
    std::vector<std::string> out;
    for (size_t i = from; i < timeline.size(); ++i)
      for (const std::string& p : prefixes)
        if (timeline[i].text.rfind(p, 0) == 0) {
          out.push_back(timeline[i].text);
          break;
        }
    return out;
  }
  int Count(const std::string& text) const {
    return static_cast<int>(std::count_if(timeline.begin(), timeline.end(),
                                          [&](const auto& e) { return e.text == text; }));
  }
  std::optional<WatchStatus> Status(const std::string& ip) const {
    std::optional<WatchStatus> status;
    store.ReadLocked([&] {
      if (const CItemNode* node = store.nodes.FindByKey(ip)) status = NodeWatchStatus(*node);
    });
    return status;
  }
  std::string TimelineText() const {
    std::string s;
    for (const auto& e : timeline) s += e.text + "\n";
    return s;
  }

  struct Entry {
    Clock::time_point at;
    std::string text;
  };
  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree store;
  test::StoreAnnouncements heard{store};
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CWatchMode watch{store, threads, scan};
  std::vector<Entry> timeline;
  std::string log;
};

// OFFLINE_CNT 2: a reply reloads the countdown to 2, the end of its cycle takes it to 1, so the
// first cycle without a reply ends with the node down; the countdown runs at the cycle's end,
// after every node of it, not when the silent node's own turn is over.
TEST_F(LabWatch, ASilencedHostIsDownAtTheEndOfItsFirstSilentCycleAndUpAtItsNextReply) {
  const std::string silenced = Ip(kSilencedHost), other = Ip(kStoppingHost);
  AddWatched(kSilencedHost);
  AddWatched(kStoppingHost);
  ASSERT_EQ(watch.Start(), 0);
  ASSERT_TRUE(WaitFor("changed " + silenced));
  ASSERT_NE(Find("up " + silenced), std::string::npos) << TimelineText();
  const size_t answered = timeline.size();
  ASSERT_EQ(lab::LabCommand({"link-down", std::to_string(kSilencedHost)}), 0);
  ASSERT_TRUE(WaitFor("down " + silenced, answered));
  // One more silent cycle: the node stays down and is not declared down again.
  ASSERT_TRUE(WaitFor("idle", Find("down " + silenced) + 1));
  ASSERT_TRUE(WaitFor("idle", Find("idle", Find("down " + silenced) + 1) + 1));
  const std::vector<std::string> expected = {
      "changed " + other, "idle",                                             // answered cycle
      "changed " + silenced, "changed " + other, "down " + silenced, "idle",  // first silent cycle
      "changed " + silenced, "changed " + other, "idle"};                     // second silent cycle
  EXPECT_EQ(Entries(answered, {"changed", "down", "idle"}), expected) << TimelineText();
  EXPECT_EQ(Status(silenced), WatchStatus::Down);
  EXPECT_EQ(Status(other), WatchStatus::Up);
  EXPECT_NE(Find("line2 " + silenced + " 応答無し", answered), std::string::npos);

  ASSERT_EQ(lab::LabCommand({"link-up", std::to_string(kSilencedHost)}), 0);
  // What was posted while the link was still down is handled before the mark.
  test::PumpUntil([] { return false; }, 200ms);
  const size_t linkUp = timeline.size();
  ASSERT_TRUE(WaitFor("send " + silenced, linkUp));
  const size_t sent = Find("send " + silenced, linkUp);
  ASSERT_TRUE(WaitFor("changed " + silenced, sent));
  // The first request after the link came back is answered before its node is done.
  const std::vector<std::string> after = Entries(sent, {"up", "changed " + silenced});
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "up " + silenced) << TimelineText();
  EXPECT_EQ(Status(silenced), WatchStatus::Up);
  EXPECT_EQ(Count("down " + silenced), 1);
  EXPECT_EQ(Count("down " + other), 0);
}

TEST_F(LabWatch, ServicesAnswerRefuseOrTimeOutAndAStoppedListenerStopsItsService) {
  const std::string host = Ip(kServiceHost), stopping = Ip(kStoppingHost);
  const std::string filtering = Ip(kReplacedHost);
  CItemNode* node = AddWatched(kServiceHost, {lab::kBannerPort, lab::kSilentPort, lab::kClosedPort,
                                              lab::kFilteredPort});
  // A node whose only service is filtered: the time-out alone stops it.
  CItemNode* filtered = AddWatched(kReplacedHost, {lab::kFilteredPort});
  CItemNode* listener = AddWatched(kStoppingHost, {lab::kBannerPort, lab::kSilentPort});
  ASSERT_EQ(watch.Start(), 0);
  ASSERT_TRUE(WaitFor("changed " + stopping, 0, 60s));
  store.ReadLocked([&] {
    const WatchItem* items = node->watchItems.get();
    EXPECT_EQ(items[0].state, ItemState::Ok);
    EXPECT_EQ(items[0].receivedText, lab::kBannerText) << "the banner, as received";
    EXPECT_GT(items[0].lastResponse, 0);
    EXPECT_EQ(items[1].state, ItemState::Ok) << "a silent service is connected";
    EXPECT_EQ(items[1].receivedText, "");
    EXPECT_EQ(items[2].state, ItemState::Refused);
    EXPECT_EQ(items[3].state, ItemState::Timeout);
    EXPECT_EQ(items[3].lastResponse, 0);
    EXPECT_EQ(NodeWatchStatus(*node), WatchStatus::ServiceStopped);
    EXPECT_EQ(filtered->watchItems[0].state, ItemState::Timeout);
    EXPECT_EQ(NodeWatchStatus(*filtered), WatchStatus::ServiceStopped);
    EXPECT_EQ(NodeWatchStatus(*listener), WatchStatus::Up);
  });
  EXPECT_EQ(Entries(0, {"stopped", "answering"}),
            (std::vector<std::string>{"stopped " + Port(host, lab::kClosedPort),
                                      "stopped " + Port(host, lab::kFilteredPort),
                                      "stopped " + Port(filtering, lab::kFilteredPort)}));
  // The filtered port's check waited out the connect time-out before it failed.
  const size_t check = Find("check " + Port(host, lab::kFilteredPort));
  const size_t failed = Find("line2 " + Port(host, lab::kFilteredPort) + " ｺﾈｸﾄNG!", check);
  ASSERT_NE(failed, std::string::npos) << TimelineText();
  const double waited = Ms(timeline[failed].at - timeline[check].at);
  EXPECT_GE(waited, kTimeoutMs - 20);
  std::printf("filtered port: NG after %.0f ms (CONN_TOUT %d ms)\n", waited, kTimeoutMs);

  const size_t stopped = timeline.size();
  ASSERT_EQ(lab::LabCommand({"stop-tcp", std::to_string(kStoppingHost)}), 0);
  ASSERT_TRUE(WaitFor("stopped " + Port(stopping, lab::kSilentPort), stopped, 60s));
  EXPECT_EQ(Entries(stopped, {"stopped " + stopping}),
            (std::vector<std::string>{"stopped " + Port(stopping, lab::kBannerPort),
                                      "stopped " + Port(stopping, lab::kSilentPort)}));
  store.ReadLocked([&] {
    EXPECT_EQ(listener->watchItems[0].state, ItemState::Refused);
    EXPECT_EQ(listener->watchItems[1].state, ItemState::Refused);
    EXPECT_EQ(listener->watchItems[0].receivedText, lab::kBannerText) << "kept from the last connect";
    EXPECT_EQ(NodeWatchStatus(*listener), WatchStatus::ServiceStopped);
  });
  const size_t restarted = timeline.size();
  ASSERT_EQ(lab::LabCommand({"start-tcp", std::to_string(kStoppingHost)}), 0);
  ASSERT_TRUE(WaitFor("answering " + Port(stopping, lab::kSilentPort), restarted, 60s));
  EXPECT_EQ(Status(stopping), WatchStatus::Up);
  EXPECT_EQ(Count("stopped " + Port(host, lab::kClosedPort)), 1) << "one event per change";
}

TEST_F(LabWatch, ADhcpNodeThatMovesIsFollowedLoggedAndWatchedAtItsNewAddress) {
  const std::string oldIp = Ip(kDhcpHost);
  const std::string newIp = oldIp.substr(0, oldIp.rfind('.')) + ".150";
  CItemNode* node = AddWatched(kDhcpHost);
  node->dhcpAssigned = 1;
  node->computerName = "LABDHCP";
  // The host moves after its first reply, well before the next cycle asks: no request goes
  // unanswered, so the node never counts as silent.
  SetSetting([](Settings& s) { s.idleTime = 5; });
  ASSERT_EQ(watch.Start(), 0);
  ASSERT_TRUE(WaitFor("up " + oldIp));
  const size_t moved = timeline.size();
  ASSERT_EQ(lab::LabCommand({"move", std::to_string(kDhcpHost), newIp}), 0);
  ASSERT_EQ(lab::LabCommand({"announce", std::to_string(kDhcpHost)}), 0);
  ASSERT_TRUE(WaitFor("moved " + oldIp + ">" + newIp, moved));
  EXPECT_EQ(node->ipAddress, newIp);
  EXPECT_NE(log.find("DHCPノードのIPアドレスが変更されました。\r\n  LABDHCP(" + MacText(kDhcpHost) +
                     ") のIPが " + oldIp + " から " + newIp + " へ変更されました！"),
            std::string::npos)
      << log;
  // The next cycle asks the new address, which answers: up, never down, no new node.
  const size_t next = Find("moved " + oldIp + ">" + newIp, moved);
  ASSERT_TRUE(WaitFor("changed " + newIp, next));
  ASSERT_TRUE(WaitFor("idle", Find("changed " + newIp, next)));
  EXPECT_NE(Find("line2 " + newIp + " ARP応答受信", next), std::string::npos) << TimelineText();
  EXPECT_EQ(Entries(0, {"down", "new"}), std::vector<std::string>{});
  const std::vector<std::string> sends = Entries(next, {"send"});
  ASSERT_FALSE(sends.empty());
  EXPECT_EQ(sends.front(), "send " + newIp);
  EXPECT_EQ(Status(newIp), WatchStatus::Up);
  EXPECT_EQ(store.nodes.Count(), 1);
  ASSERT_EQ(lab::LabCommand({"move", std::to_string(kDhcpHost), oldIp}), 0);
}

// Two ways a host shows up during a watch: it takes over a watched address (the profile knows
// that address under another MAC), or it announces itself. Either becomes a new node once, and
// the name query started at once gives it its NetBIOS name.
TEST_F(LabWatch, HostsThatAppearDuringTheWatchBecomeNewNodesWithTheirNames) {
  const std::string replaced = Ip(kReplacedHost), announcing = Ip(kAnnouncingHost);
  // The profile knows the address under another MAC (the store re-files the node).
  CItemNode* previous = AddWatched(kReplacedHost);
  store.EditNode(previous->recordId, [](CItemNode& n) { n.macAddress = "02:00:5E:00:00:99"; });
  ASSERT_EQ(lab::LabCommand({"link-down", std::to_string(kReplacedHost)}), 0);
  ASSERT_EQ(watch.Start(), 0);
  ASSERT_TRUE(WaitFor("idle"));
  EXPECT_EQ(Find("new " + replaced), std::string::npos);
  const size_t appeared = timeline.size();
  ASSERT_EQ(lab::LabCommand({"link-up", std::to_string(kReplacedHost)}), 0);
  ASSERT_EQ(lab::LabCommand({"announce", std::to_string(kAnnouncingHost)}), 0);
  ASSERT_TRUE(WaitFor("new " + replaced, appeared));
  ASSERT_TRUE(WaitFor("new " + announcing, appeared));
  auto named = [&](const std::string& ip, const std::string& name) {
    bool found = false;
    store.ReadLocked([&] {
      const CItemNewNode* fresh = store.newNodes.FindByKey(ip);
      found = fresh && fresh->computerName == name;
    });
    return found;
  };
  EXPECT_TRUE(test::PumpUntil([&] {
    return named(replaced, Host(kReplacedHost).netbiosName) &&
           named(announcing, Host(kAnnouncingHost).netbiosName);
  }));
  store.ReadLocked([&] {
    const CItemNewNode* fresh = store.newNodes.FindByKey(replaced);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->macAddress, MacText(kReplacedHost));
    // The announcing host was unknown at its address too, so it became a known node as well.
    const CItemNode* adopted = store.nodes.FindByKey(announcing.c_str());
    ASSERT_NE(adopted, nullptr);
    EXPECT_EQ(adopted->macAddress, MacText(kAnnouncingHost));
    EXPECT_EQ(adopted->computerName, Host(kAnnouncingHost).netbiosName);
    EXPECT_EQ(adopted->workgroup, Host(kAnnouncingHost).workgroup);
    EXPECT_EQ(previous->macAddress, "02:00:5E:00:00:99") << "the profile's node keeps its MAC";
  });
  // The replacing host answers every later request for its address: still one new node.
  const size_t later = timeline.size();
  ASSERT_TRUE(WaitFor("changed " + replaced, later));
  ASSERT_TRUE(WaitFor("changed " + replaced, Find("changed " + replaced, later) + 1));
  EXPECT_EQ(Count("new " + replaced), 1) << TimelineText();
  std::map<std::string, int> rows;
  // The new-node list's rows: the new nodes announced since the latest scan cleared them.
  for (const auto& [kind, id] : heard.log) {
    if (kind == "new nodes cleared") rows.clear();
    if (kind == "new node added") ++rows[store.newNodes.FindById(id)->ipAddress];
  }
  EXPECT_EQ(rows[replaced], 1);
  EXPECT_EQ(rows[announcing], 1);
  for (auto [ip, n] : rows) std::printf("new-node row %s x%d\n", ip.c_str(), n);
}

// Switching the watch off waits for nothing: not for a connect to a filtered port with a long
// time-out, not for a long idle phase.
TEST_F(LabWatch, StopReturnsPromptlyDuringACheckAndDuringTheIdlePhase) {
  struct Case {
    const char* name;
    std::vector<uint16_t> ports;
    std::string waitFor;
  };
  const std::string host = Ip(kServiceHost);
  for (const Case& c : {Case{"check", {lab::kFilteredPort}, "check " + Port(host, lab::kFilteredPort)},
                        Case{"idle", {}, "idle"}}) {
    std::vector<RecordId> all;
    for (const CItemNode* node : store.nodes.Snapshot()) all.push_back(node->recordId);
    store.RemoveNodes(all);
    timeline.clear();
    AddWatched(kServiceHost, c.ports);
    SetSetting([](Settings& s) {
      s.connTout = {60, 0};
      s.idleTime = 3600;
    });
    ASSERT_EQ(watch.Start(), 0);
    ASSERT_TRUE(WaitFor(c.waitFor));
    // Well inside the connect or the idle second.
    test::PumpUntil([] { return false; }, 300ms);
    const Clock::time_point start = Clock::now();
    watch.Stop();
    const double stopMs = Ms(Clock::now() - start);
    std::printf("stop during the %s: %.1f ms\n", c.name, stopMs);
    EXPECT_LT(stopMs, 1000.0) << c.name;
    EXPECT_FALSE(threads.WatchExists()) << c.name;
    EXPECT_FALSE(threads.CaptureExists()) << c.name;
  }
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv,
                              {.hosts = hw::kHosts, .netbios = hw::kNetbios, .tcp = hw::kTcp});
}
