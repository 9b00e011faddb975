#include "alerts/desktopnotifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "discovery/eventpump.h"
#include "notificationserver.h"

namespace hw {
namespace {

using Kind = WatchEvent::Kind;
using namespace std::chrono_literals;

std::string Ip(int i) { return "10.77.0." + std::to_string(i); }
WatchEvent Ev(Kind kind, int host = 0, uint16_t port = 0) {
  return {.kind = kind, .address = host ? Ip(host) : "", .mac = host ? "02:48:57:4C:00:0" + std::to_string(host % 10) : "",
          .port = port};
}
WatchEvent Cycle() { return Ev(Kind::CycleDone); }

std::vector<WatchEvent> Burst(int nodes) {
  std::vector<WatchEvent> events;
  for (int i = 1; i <= nodes; ++i) events.push_back(Ev(Kind::Down, i));
  events.push_back(Cycle());
  return events;
}

std::string NameOf(const std::string& address) { return address == Ip(7) ? "FILESRV" : ""; }

// Each expected notice is "summary|body|urgency"; silent lists the nodes that did not answer ARP
// in the cycles of the case.
TEST(DesktopNotifier, OneNoticePerNodeChangeWithItsUrgencyAndOneSummaryForABurst) {
  struct Case {
    const char* what;
    std::vector<WatchEvent> events;
    std::vector<std::string> expected;
    std::set<std::string> silent = {};
  } cases[] = {
      {"a node coming up at the start is no news", {Ev(Kind::Up, 1), Ev(Kind::Up, 2), Cycle()}, {}},
      {"down, then back in a later cycle",
       {Ev(Kind::Up, 1), Cycle(), Ev(Kind::Down, 1), Cycle(), Ev(Kind::Up, 1), Cycle()},
       {"10.77.0.1|応答がなくなりました|2", "10.77.0.1|応答が戻りました|1"}},
      {"nothing is sent before the cycle ends", {Ev(Kind::Down, 1)}, {}},
      {"a new node, a named node down, a stopped service at the cycle's end",
       {Ev(Kind::ServiceStopped, 3, 80), Ev(Kind::New, 4), Ev(Kind::Down, 7), Cycle()},
       {"10.77.0.4|新しいノードが応答しました (02:48:57:4C:00:04)|1", "FILESRV (10.77.0.7)|応答がなくなりました|2",
        "10.77.0.3|サービス (ポート 80) が停止しました|2"}},
      {"a host going down says so once, not also for each of its services",
       {Ev(Kind::ServiceStopped, 1, 80), Ev(Kind::ServiceStopped, 1, 443), Ev(Kind::Down, 1), Cycle()},
       {"10.77.0.1|応答がなくなりました|2"}},
      {"a host silent a cycle before it is declared down: its service waits and goes with it",
       {Ev(Kind::ServiceStopped, 1, 80), Cycle(), Ev(Kind::Down, 1), Cycle()},
       {"10.77.0.1|応答がなくなりました|2"},
       {Ip(1)}},
      {"a host coming back brings its services back without a notice each",
       {Ev(Kind::ServiceStopped, 1, 80), Ev(Kind::Down, 1), Cycle(), Ev(Kind::Up, 1),
        Ev(Kind::ServiceAnswering, 1, 80), Cycle()},
       {"10.77.0.1|応答がなくなりました|2", "10.77.0.1|応答が戻りました|1"}},
      {"a service stops and comes back on an answering host",
       {Ev(Kind::ServiceStopped, 3, 80), Cycle(), Cycle(), Ev(Kind::ServiceAnswering, 3, 80), Cycle()},
       {"10.77.0.3|サービス (ポート 80) が停止しました|2", "10.77.0.3|サービス (ポート 80) の応答が戻りました|1"}},
      {"a stopped service whose host goes down and comes back without it is told again",
       {Ev(Kind::ServiceStopped, 3, 80), Cycle(), Ev(Kind::Down, 3), Cycle(), Ev(Kind::Up, 3), Cycle()},
       {"10.77.0.3|サービス (ポート 80) が停止しました|2", "10.77.0.3|応答がなくなりました|2",
        "10.77.0.3|応答が戻りました|1", "10.77.0.3|サービス (ポート 80) が停止しました|2"}},
      {"a service answering that was never announced stopped is no news",
       {Ev(Kind::ServiceAnswering, 3, 80), Ev(Kind::Moved, 4), Cycle()}, {}},
      {"a switch fails: twenty nodes down in one cycle", Burst(20), {"Hostwarden: 20 件の状態が変わりました||2"}},
      {"a burst of returns is a normal summary",
       [] {
         std::vector<WatchEvent> events = Burst(5);
         for (int i = 1; i <= 5; ++i) events.push_back(Ev(Kind::Up, i));
         events.push_back(Cycle());
         return events;
       }(),
       {"Hostwarden: 5 件の状態が変わりました||2", "Hostwarden: 5 件の状態が変わりました||1"}},
      {"a burst of exactly the limit is still one each", Burst(int(kBurst)),
       {"10.77.0.1|応答がなくなりました|2", "10.77.0.2|応答がなくなりました|2", "10.77.0.3|応答がなくなりました|2"}},
      {"stopping sends what the unfinished cycle found", {Ev(Kind::Down, 1), Ev(Kind::Stopped)},
       {"10.77.0.1|応答がなくなりました|2"}},
      {"a restart forgets who was down",
       {Ev(Kind::Down, 1), Cycle(), Ev(Kind::Stopped), Ev(Kind::Started), Ev(Kind::Up, 1), Cycle()},
       {"10.77.0.1|応答がなくなりました|2"}},
  };
  for (const Case& c : cases) {
    CDesktopNotifier notifier(NameOf, [&c](const std::string& address) { return !c.silent.count(address); });
    std::vector<std::string> sent;
    notifier.send = [&](const DesktopNotice& n) {
      // A summary's body lists every change; its count is enough here.
      sent.push_back(n.summary + "|" + (n.summary.starts_with("Hostwarden") ? "" : n.body) + "|" +
                     std::to_string(int(n.urgency)));
    };
    for (const WatchEvent& e : c.events) notifier.Observe(e);
    EXPECT_EQ(sent, c.expected) << c.what;
  }
}

TEST(DesktopNotifier, SwitchedOffSendsNothingAndDropsTheCyclesChanges) {
  CDesktopNotifier notifier;
  int sent = 0;
  notifier.send = [&](const DesktopNotice&) { ++sent; };
  notifier.SetEnabled(false);
  for (const WatchEvent& e : Burst(2)) notifier.Observe(e);
  notifier.SetEnabled(true);
  notifier.Observe(Cycle());
  EXPECT_EQ(sent, 0);
}

// The real path: Qt D-Bus to a notification server on a private session bus (one per test
// program: Qt keeps its session connection). A name from the LAN arrives as text: as it is in
// a summary, which servers show as plain text, and escaped in a body, which they read as markup.
TEST(DesktopNotifierBus, TheServiceReceivesEachChangeAndOneSummaryWithNamesAsText) {
  if (qEnvironmentVariableIsSet("HW_TEST_NO_BUS")) GTEST_SKIP() << "this run has no bus";
  test::App();
  test::CTestSessionBus bus;
  ASSERT_TRUE(bus.Start());
  CDesktopNotifier notifier([](const std::string& address) {
    return address == Ip(9) ? std::string("<b>LAB</b>") : NameOf(address);
  });
  for (const WatchEvent& e : {Ev(Kind::Down, 7), Cycle(), Ev(Kind::Up, 7), Ev(Kind::New, 9), Cycle()})
    notifier.Observe(e);
  for (const WatchEvent& e : Burst(12)) notifier.Observe(e);
  const auto& received = bus.server.received;
  ASSERT_TRUE(test::PumpUntil([&] { return received.size() >= 4; }, 10s)) << received.size();
  test::PumpUntil([] { return false; }, 300ms);  // nothing more comes
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[0].app, "Hostwarden");
  EXPECT_EQ(received[0].summary, "FILESRV (10.77.0.7)");
  EXPECT_EQ(received[0].body, "応答がなくなりました");
  EXPECT_EQ(received[0].urgency, 2);
  EXPECT_EQ(received[1].body, "応答が戻りました");
  EXPECT_EQ(received[1].urgency, 1);
  EXPECT_EQ(received[2].summary, "<b>LAB</b> (10.77.0.9)");
  EXPECT_EQ(received[3].summary, "Hostwarden: 12 件の状態が変わりました");
  EXPECT_NE(received[3].body.find("10.77.0.12: 応答がなくなりました"), std::string::npos) << received[3].body;
  EXPECT_NE(received[3].body.find("&lt;b&gt;LAB&lt;/b&gt; (10.77.0.9): 応答がなくなりました"), std::string::npos)
      << received[3].body;
  EXPECT_EQ(received[3].body.find('<'), std::string::npos) << received[3].body;
}

TEST(DesktopNotifier, BodyMarkupIsEscaped) {
  const struct {
    std::string text, body;
  } cases[] = {
      {"<b>FILESRV</b> (10.77.0.7)", "&lt;b&gt;FILESRV&lt;/b&gt; (10.77.0.7)"},
      {"<img src=/dev/zero>", "&lt;img src=/dev/zero&gt;"},
      {"R&D &amp;", "R&amp;D &amp;amp;"},
      {"応答がなくなりました \"'", "応答がなくなりました \"'"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NotificationBody(c.text), c.body) << c.text;
}

// Run with HW_TEST_NO_BUS set and no bus announced: sending is a no-op that returns at once.
TEST(DesktopNotifierNoBus, NothingHappensWithoutABus) {
  if (!qEnvironmentVariableIsSet("HW_TEST_NO_BUS")) GTEST_SKIP() << "only in the run without a bus";
  test::App();
  CDesktopNotifier notifier;
  auto start = std::chrono::steady_clock::now();
  for (const WatchEvent& e : Burst(2)) notifier.Observe(e);
  for (const WatchEvent& e : Burst(20)) notifier.Observe(e);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

}  // namespace
}  // namespace hw
