// The notices a watch over the in-process network raises as a watched host and its service
// go down and come back: one per change of the node, with its urgency.
#include <gtest/gtest.h>

#include <mutex>

#include "alerts/desktopnotifier.h"
#include "core/globaldata.h"
#include "discovery/eventpump.h"
#include "discovery/fakenetwork.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

constexpr char kHost[] = "10.77.0.5";
constexpr uint16_t kPort = 80;
const MacBytes kHostMac = {2, 0x48, 0x57, 0x4c, 0, 5};

// The host's service as the watch's TCP check finds it. A change asked for takes effect right
// after the check, so each cycle sees the host and its service in one state.
class CWatchedHost {
 public:
  explicit CWatchedHost(test::FakeNetwork& net) : net_(net) { net_.SetHost(kHost, {kHostMac, {}}); }

  void Then(bool up, int32_t serviceClass) {
    std::lock_guard lock(mutex_);
    next_ = {up, serviceClass};
  }

  WatchCheck Check() {
    return [this](const TcpCheckRequest& request, const CRunFlag&) -> std::optional<TcpCheckResult> {
      std::lock_guard lock(mutex_);
      TcpCheckResult result{.resultClass = now_.up ? now_.serviceClass : 2, .port = request.port};
      result.connected = result.resultClass == 1;
      TextToAddr(request.host, result.address.data());
      if (next_.up != now_.up) next_.up ? net_.SetHost(kHost, {kHostMac, {}}) : net_.RemoveHost(kHost);
      now_ = next_;
      return result;
    };
  }

 private:
  struct State {
    bool up = true;
    int32_t serviceClass = 1;
  };
  test::FakeNetwork& net_;
  std::mutex mutex_;
  State now_, next_;
};

class WatchNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    test::SelectFakeInterface(gds);
    Settings settings = gds.GetSettings();
    settings.idleTime = 0;
    gds.SetSettings(settings);
    SetFrameDevices(&net);
    threads.SetCaptureBody(net.Capture());
    notifier.send = [this](const DesktopNotice& n) {
      notices.push_back(n.summary + "|" + n.body + "|" + std::to_string(int(n.urgency)));
    };
    AttachNotifier(notifier, watch);
    QObject::connect(&watch, &CWatchMode::Event,
                     [this](const WatchEvent& e) { cycles += e.kind == WatchEvent::Kind::CycleDone; });

    auto node = std::make_unique<CItemNode>();
    node->ipAddress = kHost;
    node->macAddress = MacToText(kHostMac.data());
    node->watchEnabled = 1;
    node->ResizeWatchItems(1);
    node->watchItems[0].port = kPort;
    node->watchItems[0].enabled = 1;
    store.AddNode(std::move(node));
  }
  void TearDown() override {
    watch.Stop();
    SetFrameDevices(nullptr);
  }
  // Waits for the next notice after the change; one more would show at the end.
  void Step(bool up, int32_t serviceClass) {
    const size_t before = notices.size();
    host.Then(up, serviceClass);
    ASSERT_TRUE(test::PumpUntil([&] { return notices.size() > before; }, 30s))
        << "no notice for up=" << up << " service=" << serviceClass;
  }
  void TwoCyclesMore() {
    const int now = cycles;
    ASSERT_TRUE(test::PumpUntil([&] { return cycles >= now + 2; }, 30s));
  }

  CGlobalDataStorage gds;
  test::FakeNetwork net;
  CWatchedHost host{net};
  CDataTree store;
  CThreadManager threads;
  CNetworkScan scan{store, threads};
  CWatchMode watch{store, threads, scan, host.Check()};
  CDesktopNotifier notifier{store};
  std::vector<std::string> notices;
  int cycles = 0;
};

TEST_F(WatchNoticesTest, EachChangeOfTheNodeIsOneNoticeWithItsUrgency) {
  ASSERT_EQ(watch.Start(), 0);
  ASSERT_TRUE(test::PumpUntil([&] { return cycles >= 2; }, 30s));
  EXPECT_EQ(notices, std::vector<std::string>{}) << "a node answering from the start is no news";
  Step(true, 3);   // the service refuses
  Step(true, 1);   // and answers again
  Step(false, 1);  // the host goes down with its service
  Step(true, 1);   // and comes back with it
  TwoCyclesMore();
  EXPECT_EQ(notices, (std::vector<std::string>{"10.77.0.5|サービス (ポート 80) が停止しました|2",
                                               "10.77.0.5|サービス (ポート 80) の応答が戻りました|1",
                                               "10.77.0.5|応答がなくなりました|2", "10.77.0.5|応答が戻りました|1"}));
}

}  // namespace
}  // namespace hw
