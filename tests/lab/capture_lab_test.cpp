// The live capture path inside the lab: interface discovery in the scanner namespace, ARP
// requests answered by the test hosts' kernels, frame delivery to consumers, stop latency and
// the failure without the capture privilege.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <thread>

#include "core/clock.h"
#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "labfixture.h"
#include "net/capability.h"
#include "net/capturethread.h"
#include "net/framedevice.h"
#include "net/frames.h"
#include "net/interfaces.h"
#include "net/startup.h"
#include "support/workerrun.h"

namespace hw {
namespace {

using Clock = std::chrono::steady_clock;
using lab::Hosts;
using lab::Scanner;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A frame consumer on its own thread that notes when each frame reached it.
class CTimedConsumer {
 public:
  CTimedConsumer() : thread_([this] { Loop(); }) {}
  ~CTimedConsumer() {
    queue->PostQuit();
    thread_.join();
  }
  struct Arrival {
    std::vector<uint8_t> frame;
    Clock::time_point at;
  };
  // Waits until the predicate holds for the arrivals so far, or the time-out passes.
  template <class Pred>
  bool WaitFor(Pred pred, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return pred(arrivals_); });
  }
  std::vector<Arrival> Arrivals() {
    std::lock_guard lock(mutex_);
    return arrivals_;
  }
  std::shared_ptr<CFrameQueue> queue = std::make_shared<CFrameQueue>();

 private:
  void Loop() {
    QueueMessage m;
    while (queue->Wait(m) && m.kind == QueueMessage::Kind::Frame) {
      {
        std::lock_guard lock(mutex_);
        arrivals_.push_back({std::move(m.frame), Clock::now()});
      }
      changed_.notify_all();
    }
    queue->Close();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Arrival> arrivals_;
  std::thread thread_;
};

// RunCapture on a thread of its own, as the thread manager runs it, feeding the given queues.
// What the capture uses is owned with it, so a capture that does not stop fails its test with a
// message and harms nothing else.
class CCaptureRun {
 public:
  explicit CCaptureRun(const std::vector<std::shared_ptr<CFrameQueue>>& queues = {})
      : consumers_(Table(queues)), worker_([consumers = consumers_](CRunFlag& run) {
          return RunCapture(run, lab::kScannerInterface, *consumers);
        }) {}
  ~CCaptureRun() { Stop(); }
  // Waits until the device is open: a frame sent from then on is seen.
  bool WaitOpen() { return consumers_->WaitWhileOpening(std::chrono::seconds(10)); }
  // Stops it as the thread manager does (wake: also waking its wait for a frame); its result,
  // or -2 when it did not end (the test has then failed).
  int32_t Stop(bool wake = false) {
    if (!stopped_) {
      stopped_ = true;
      worker_.Stop();
      if (wake) consumers_->WakeCapture();
      ended_ = worker_.EndsWithin(std::chrono::seconds(10));
      if (!ended_) ADD_FAILURE() << "the capture did not end within 10 s of its stop";
    }
    return ended_ ? worker_.Result() : -2;
  }
  // From the stop to the end of the capture's loop.
  double StopLatencyMs() { return Ms(worker_.Latency()); }

 private:
  static std::shared_ptr<CConsumerTable> Table(const std::vector<std::shared_ptr<CFrameQueue>>& queues) {
    auto table = std::make_shared<CConsumerTable>();
    for (const auto& q : queues) table->Register(q);
    table->SetCaptureState(CConsumerTable::CaptureState::Opening);  // as StartCapture does
    return table;
  }
  std::shared_ptr<CConsumerTable> consumers_;
  test::CWorkerRun worker_;
  bool stopped_ = false;
  bool ended_ = false;
};

std::optional<ArpSender> ReplyIn(const std::vector<uint8_t>& frame) {
  CPacket p;
  ArpSender s;
  if (p.Parse(frame.data(), frame.size()) == 0 && IsArpReply(p, s)) return s;
  return std::nullopt;
}

size_t RepliesFrom(const std::vector<CTimedConsumer::Arrival>& arrivals, const lab::LabHost& h) {
  return std::count_if(arrivals.begin(), arrivals.end(), [&](const auto& a) {
    auto s = ReplyIn(a.frame);
    return s && s->address == h.Address();
  });
}

std::unique_ptr<IFrameDevice> OpenSender() {
  std::string error;
  auto dev = FrameDevices().Open(lab::kScannerInterface, 0, error);
  EXPECT_TRUE(dev) << error;
  return dev;
}

void Ask(IFrameDevice& dev, const lab::LabHost& target) {
  ArpFrame f = BuildArpRequest(Scanner().MacBytes(), Scanner().Address(), target.Address());
  ASSERT_EQ(dev.Send(f.data(), f.size()), 0) << dev.LastError();
}

TEST(LabInterfaces, DiscoveryPairsTheScannerInterface) {
  CGlobalDataStorage gds;
  ASSERT_EQ(DiscoverInterfaces(gds), rc::Ok);
  ASSERT_EQ(gds.pairs.size(), 1u);
  const InterfacePair& p = gds.pairs[0];
  EXPECT_EQ(p.adapterName, lab::kScannerInterface);
  EXPECT_EQ(p.deviceName, lab::kScannerInterface);
  EXPECT_EQ(p.mac, Scanner().MacBytes());
  EXPECT_EQ(p.adapterAddress, Scanner().ip);
  EXPECT_EQ(p.deviceAddress, Scanner().ip);
  EXPECT_EQ(p.deviceNetmask, "255.255.255.0");
  EXPECT_EQ(gds.SelectedIndex(), 0);
}

// A link of the scanner namespace that lives as long as this object.
class CScratchLink {
 public:
  CScratchLink(const std::string& name, const std::string& add) : name_(name) {
    ok = std::system(add.c_str()) == 0;
  }
  ~CScratchLink() {
    // Gone with the namespace anyway; a failed delete harms nothing.
    [[maybe_unused]] int deleted = std::system(("ip link del " + name_ + " 2>/dev/null").c_str());
  }
  bool ok = false;

 private:
  std::string name_;
};

TEST(LabStartup, SettingsSelectTheStoredAdapter) {
  // Two more adapters: a veth pair whose ends both stay in the scanner namespace.
  CScratchLink extra("aux0", "ip link add aux0 type veth peer name aux1");
  ASSERT_TRUE(extra.ok);
  struct Case {
    const char* selnic;
    const char* selected;
  } cases[] = {{"aux1", "aux1"}, {"aux0", "aux0"}, {"gone9", lab::kScannerInterface},
               {"", lab::kScannerInterface}};
  for (const Case& c : cases) {
    QTemporaryDir dir;
    std::string exe = dir.path().toStdString() + "/probe";
    std::ofstream(exe + ".ini") << "[NIC]\nSELNIC=" << c.selnic << "\n";
    std::vector<std::string> log;
    SetOutputSink([&](const std::string& t) { log.push_back(t); });
    CGlobalDataStorage gds;
    ASSERT_EQ(InitialiseGlobalState(gds, exe), rc::Ok) << c.selnic;
    SetOutputSink({});
    EXPECT_EQ(gds.iniPath, exe + ".ini");
    EXPECT_EQ(gds.pairs.size(), 3u);
    EXPECT_EQ(gds.pairs[0].adapterName, lab::kScannerInterface);  // adapter order
    ASSERT_TRUE(gds.SelectedPair()) << c.selnic;
    EXPECT_EQ(gds.SelectedPair()->adapterName, c.selected) << c.selnic;
    EXPECT_EQ(gds.SelectedPair()->deviceName, c.selected) << c.selnic;
    EXPECT_EQ(gds.GetLastResult().code, rc::Ok);
    EXPECT_EQ(gds.GetLastResult().detail, "");
    EXPECT_TRUE(log.empty()) << log.front();
  }
}

TEST(LabCli, InterfacesListsTheSelectedPair) {
  QTemporaryDir dir;
  std::string command = std::string(HW_CLI) + " --dir " + dir.path().toStdString() + " interfaces";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_TRUE(out);
  char line[512] = "";
  ASSERT_TRUE(fgets(line, sizeof line, out));
  EXPECT_EQ(pclose(out), 0);
  std::string mac = Scanner().mac;
  std::transform(mac.begin(), mac.end(), mac.begin(), ::toupper);
  EXPECT_EQ(std::string(line), "*0\tscan0\tscan0\tscan0\t" + Scanner().ip + "\t255.255.255.0\t" +
                                   mac + "\n");
}

// A capture that feeds one timed consumer, and a send handle of its own, both ready.
class LabCaptureAndSend : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sender);
    ASSERT_TRUE(capture.WaitOpen());
  }
  CGlobalDataStorage gds;
  CTimedConsumer consumer;
  CCaptureRun capture{{consumer.queue}};
  std::unique_ptr<IFrameDevice> sender = OpenSender();
};

TEST_F(LabCaptureAndSend, RepliesAreRecognisedWithinMilliseconds) {
  std::vector<double> latencies;
  for (size_t i = 1; i < Hosts().size(); ++i) {
    const lab::LabHost& host = Hosts()[i];
    size_t before = consumer.Arrivals().size();
    Clock::time_point sent = Clock::now();
    Ask(*sender, host);
    ASSERT_TRUE(consumer.WaitFor([&](const auto& a) { return RepliesFrom(a, host) > 0; },
                                 std::chrono::seconds(2)))
        << "no reply from " << host.ip;
    for (const auto& a : consumer.Arrivals()) {
      if (auto s = ReplyIn(a.frame); s && s->address == host.Address()) {
        EXPECT_EQ(s->mac, host.MacBytes()) << host.ip;
        latencies.push_back(Ms(a.at - sent));
      }
    }
    EXPECT_GT(consumer.Arrivals().size(), before);
  }
  EXPECT_EQ(capture.Stop(), rc::Ok);
  std::sort(latencies.begin(), latencies.end());
  ASSERT_FALSE(latencies.empty());
  double median = latencies[latencies.size() / 2], worst = latencies.back();
  std::printf("request-to-consumer latency over %zu replies: median %.3f ms, max %.3f ms\n",
              latencies.size(), median, worst);
  RecordProperty("reply_latency_median_us", static_cast<int>(median * 1000));
  RecordProperty("reply_latency_max_us", static_cast<int>(worst * 1000));
  // A handle without immediate mode hands frames over at the 500 ms buffer time-out; the
  // median takes a millisecond, and one late reply on a busy machine says nothing of the mode.
  EXPECT_LT(median, 100.0);
}

TEST(LabCapture, TwoConsumersEachGetEveryFrameInOrder) {
  CGlobalDataStorage gds;
  CTimedConsumer a, b;
  CCaptureRun capture({a.queue, b.queue});
  auto sender = OpenSender();
  ASSERT_TRUE(sender);
  ASSERT_TRUE(capture.WaitOpen());
  for (size_t i = 1; i < Hosts().size(); ++i) Ask(*sender, Hosts()[i]);
  auto allAnswered = [&](const std::vector<CTimedConsumer::Arrival>& arr) {
    for (size_t i = 1; i < Hosts().size(); ++i)
      if (RepliesFrom(arr, Hosts()[i]) == 0) return false;
    return true;
  };
  ASSERT_TRUE(a.WaitFor(allAnswered, std::chrono::seconds(3)));
  ASSERT_TRUE(b.WaitFor(allAnswered, std::chrono::seconds(3)));
  EXPECT_EQ(capture.Stop(), rc::Ok);
  auto framesOf = [](CTimedConsumer& c) {
    std::vector<std::vector<uint8_t>> f;
    for (auto& x : c.Arrivals()) f.push_back(x.frame);
    return f;
  };
  std::vector<std::vector<uint8_t>> fa = framesOf(a), fb = framesOf(b);
  EXPECT_EQ(fa, fb);
  // Our own requests are captured too, each before its answer.
  EXPECT_GE(fa.size(), 2 * (Hosts().size() - 1));
}

// Without a wake a stop is felt at the end of the read time-out (500 ms); the bound is ten times
// that, so what it tells apart is a capture that never looks at its stop.
TEST(LabCapture, QuietCaptureStopsByItsReadTimeOut) {
  CGlobalDataStorage gds;
  CTimedConsumer consumer;
  double worst = 0;
  for (int offsetMs : {120, 290, 460}) {
    CCaptureRun capture({consumer.queue});
    ASSERT_TRUE(capture.WaitOpen());
    // The stop comes at this point of the capture's first wait for a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(offsetMs));
    ASSERT_EQ(capture.Stop(), rc::Ok);
    worst = std::max(worst, capture.StopLatencyMs());
  }
  std::printf("stop latency on a quiet interface: max %.1f ms over 3 stops\n", worst);
  RecordProperty("stop_latency_max_ms", static_cast<int>(worst));
  EXPECT_LT(worst, 5000.0);
}

// The thread manager wakes the capture when it stops it, so the UI thread's join does not wait
// out the read time-out. Stops take a few milliseconds (the helper's end included); the bound is
// ten times that and more, yet below the 380 ms an unwoken stop 120 ms into a read would take.
TEST(LabCapture, WokenCaptureStopsAtOnce) {
  CGlobalDataStorage gds;
  double worst = 0;
  for (int offsetMs : {120, 290, 460}) {
    CCaptureRun capture;
    ASSERT_TRUE(capture.WaitOpen());
    std::this_thread::sleep_for(std::chrono::milliseconds(offsetMs));
    ASSERT_EQ(capture.Stop(true), rc::Ok);
    worst = std::max(worst, capture.StopLatencyMs());
  }
  std::printf("woken stop latency on a quiet interface: max %.1f ms over 3 stops\n", worst);
  EXPECT_LT(worst, 250.0);
}

bool IsArp(const std::vector<uint8_t>& frame) {
  return frame.size() >= 14 && frame[12] == 0x08 && frame[13] == 0x06;
}

// The kernel filter keeps every other frame from the consumers: a datagram sent to a host (and
// the host's "port unreachable" answer) never reaches them, the ARP exchange after it does.
TEST_F(LabCaptureAndSend, OnlyArpFramesReachTheConsumers) {  const lab::LabHost& target = Hosts().at(1);
  int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(9);
  std::array<uint8_t, 4> address = target.Address();
  std::memcpy(&to.sin_addr, address.data(), 4);
  const char datagram[] = "not an ARP frame";
  EXPECT_EQ(sendto(fd, datagram, sizeof datagram, 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
            ssize_t(sizeof datagram));
  close(fd);
  // Frames reach the consumer in the order they passed: once this reply is in, the datagram
  // would have been too.
  const lab::LabHost& last = Hosts().back();
  Ask(*sender, last);
  ASSERT_TRUE(consumer.WaitFor([&](const auto& a) { return RepliesFrom(a, last) > 0; },
                               std::chrono::seconds(2)));
  EXPECT_EQ(capture.Stop(true), rc::Ok);
  std::vector<CTimedConsumer::Arrival> arrivals = consumer.Arrivals();
  size_t others = std::count_if(arrivals.begin(), arrivals.end(),
                                [](const auto& a) { return !IsArp(a.frame); });
  EXPECT_EQ(others, 0u) << "of " << arrivals.size() << " frames";
  EXPECT_GE(arrivals.size(), 2u);  // our request and its reply at least
}

// A tunnel without link-layer addresses has no Ethernet frames: the helper refuses to open it
// rather than hand its packets to an unprivileged process.
TEST(LabCapture, DeviceWithoutArpIsRefused) {
  CGlobalDataStorage gds;
  CScratchLink tunnel("tun9", "ip tuntap add dev tun9 mode tun && ip link set tun9 up");
  ASSERT_TRUE(tunnel.ok);
  std::string error;
  std::unique_ptr<IFrameDevice> device = FrameDevices().Open("tun9", 0, error);
  EXPECT_FALSE(device);
  EXPECT_EQ(error, "the device has no Ethernet framing");
}

// The MAC that answers an ARP request for the address, if one answers within the time-out.
std::optional<MacBytes> WhoHas(const Ipv4Bytes& address, std::chrono::milliseconds timeout) {
  CTimedConsumer consumer;
  CCaptureRun capture({consumer.queue});
  auto sender = OpenSender();
  if (!sender || !capture.WaitOpen()) return std::nullopt;
  ArpFrame f = BuildArpRequest(Scanner().MacBytes(), Scanner().Address(), address);
  sender->Send(f.data(), f.size());
  std::optional<MacBytes> mac;
  consumer.WaitFor(
      [&](const auto& arrivals) {
        for (const auto& a : arrivals)
          if (auto s = ReplyIn(a.frame); s && s->address == address) mac = s->mac;
        return mac.has_value();
      },
      timeout);
  return mac;
}

// The lab operations that other suites rely on: a host keeps its MAC when it moves, and a
// host whose link is down does not answer until it is up again.
TEST(LabOperations, MoveKeepsTheMacAndLinkDownSilencesTheHost) {
  CGlobalDataStorage gds;
  const lab::LabHost moved = Hosts().at(2);
  const std::string newIp = "10.77.0.200";
  ASSERT_EQ(lab::LabCommand({"move", "2", newIp}), 0);
  EXPECT_EQ(Hosts().at(2).ip, newIp);
  EXPECT_EQ(WhoHas(Hosts().at(2).Address(), std::chrono::milliseconds(1000)), moved.MacBytes());
  EXPECT_EQ(WhoHas(moved.Address(), std::chrono::milliseconds(300)), std::nullopt);
  ASSERT_EQ(lab::LabCommand({"move", "2", moved.ip}), 0);

  const lab::LabHost h = Hosts().at(3);
  ASSERT_EQ(lab::LabCommand({"link-down", "3"}), 0);
  EXPECT_EQ(WhoHas(h.Address(), std::chrono::milliseconds(300)), std::nullopt);
  ASSERT_EQ(lab::LabCommand({"link-up", "3"}), 0);
  EXPECT_EQ(WhoHas(h.Address(), std::chrono::milliseconds(1000)), h.MacBytes());
}

constexpr const char* kNoRawVar = "HW_LAB_NO_NET_RAW";

// Runs only in the child that the next test starts without CAP_NET_RAW.
TEST(LabPrivilege, ChildOpenFailsWithoutNetRaw) {
  if (!std::getenv(kNoRawVar)) GTEST_SKIP() << "runs in a child without CAP_NET_RAW";
  CGlobalDataStorage gds;
  CConsumerTable consumers;
  CRunFlag run{1}, watching{1};
  // Should the open succeed after all, the loop still ends after a second.
  std::thread watchdog([&] {
    SystemClock().WaitFor(watching, std::chrono::seconds(1));
    run.store(0);
  });
  EXPECT_EQ(RunCapture(run, lab::kScannerInterface, consumers), rc::CaptureOpenFailed);
  watching.store(0);
  watchdog.join();
  LastResult last = gds.GetLastResult();
  EXPECT_EQ(last.code, rc::CaptureOpenFailed);
  EXPECT_TRUE(last.detail.ends_with(std::string(": ") + lab::kScannerInterface)) << last.detail;
  EXPECT_NE(last.detail.find("CAP_NET_RAW"), std::string::npos) << last.detail;
  EXPECT_NE(last.detail.find("setcap cap_net_raw+ep " + CaptureHelperPath()), std::string::npos);
  std::printf("detail without the privilege: %s\n", last.detail.c_str());
}

TEST(LabPrivilege, OpenWithoutNetRawReportsTheDevice) {
  if (std::getenv(kNoRawVar)) GTEST_SKIP();
  char self[4096] = "";
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  // A hung child is killed after two minutes, so the test fails rather than waits.
  std::string command = std::string(kNoRawVar) +
                        "=1 timeout -s KILL 120 capsh --drop=cap_net_raw -- -c 'exec \"$0\" " +
                        "--gtest_filter=LabPrivilege.ChildOpenFailsWithoutNetRaw' " + self + " 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_TRUE(out);
  std::string text;
  char buf[512];
  while (fgets(buf, sizeof buf, out)) text += buf;
  int status = pclose(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  EXPECT_NE(text.find("[  PASSED  ] 1 test."), std::string::npos) << text;
  EXPECT_EQ(text.find("SKIPPED"), std::string::npos) << text;
}

}  // namespace
}  // namespace hw

int main(int argc, char** argv) {
  return hw::lab::RunLabTests(argc, argv, {.hosts = 12});
}
