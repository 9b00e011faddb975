#include "net/capturethread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "net/framedevice.h"
#include "support/workerrun.h"

// Counts the allocations of the thread that asks for it, to see what a frame costs.
namespace {
thread_local bool t_counting = false;
thread_local long t_allocations = 0;
}  // namespace

void* operator new(size_t n) {
  if (t_counting) ++t_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace hw {
namespace {

using Frame = std::vector<uint8_t>;

// What the fake device returns for each read: a frame, a time-out (empty) or an error.
struct Step {
  Frame frame;
  int status = 1;
};

struct Script {
  std::vector<Step> steps;
  CRunFlag* run = nullptr;  // cleared when the script is used up
  size_t next = 0;
  bool opened = false, closed = false;
  std::string openError;  // non-empty: the open fails with it
};

class CFakeDevice : public IFrameDevice {
 public:
  explicit CFakeDevice(Script& s) : s_(s) {}
  ~CFakeDevice() override { s_.closed = true; }
  int Next(const uint8_t** data, size_t* length) override {
    if (s_.next == s_.steps.size()) {
      s_.run->store(0);
      return 0;
    }
    const Step& step = s_.steps[s_.next++];
    *data = step.frame.data();
    *length = step.frame.size();
    return step.status;
  }
  int Send(const uint8_t*, size_t) override { return 0; }
  std::string LastError() const override { return {}; }

 private:
  Script& s_;
};

class CFakeOpener : public IFrameDeviceOpener {
 public:
  explicit CFakeOpener(Script& s) : s_(s) { SetFrameDevices(this); }
  ~CFakeOpener() override { SetFrameDevices(nullptr); }
  std::unique_ptr<IFrameDevice> Open(const std::string& device, int promiscuous,
                                     std::string& error) override {
    openedDevice = device;
    promiscuousFlag = promiscuous;
    if (!s_.openError.empty()) {
      error = s_.openError;
      return nullptr;
    }
    s_.opened = true;
    return std::make_unique<CFakeDevice>(s_);
  }
  std::string openedDevice;
  int promiscuousFlag = -1;

 private:
  Script& s_;
};

// Collects the log lines that RecordResult writes.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    SetOutputSink([this](const std::string& t) { lines.push_back(t); });
  }
  ~LogCapture() { SetOutputSink({}); }
};

std::vector<Frame> Drain(CFrameQueue& q) {
  q.PostQuit();
  std::vector<Frame> frames;
  QueueMessage m;
  while (q.Wait(m) && m.kind == QueueMessage::Kind::Frame) frames.push_back(m.frame);
  return frames;
}

class CaptureLoop : public ::testing::Test {
 protected:
  int32_t Run(std::vector<Step> steps) {
    script.steps = std::move(steps);
    script.run = &run;
    run.store(1);
    return RunCapture(run, "lab0", consumers);
  }
  CGlobalDataStorage gds;
  Script script;
  CFakeOpener opener{script};
  CRunFlag run{1};
  CConsumerTable consumers;
  LogCapture log;
};

TEST_F(CaptureLoop, EachConsumerGetsItsOwnCopyInOrder) {
  auto a = std::make_shared<CFrameQueue>(), b = std::make_shared<CFrameQueue>();
  consumers.Register(a);
  consumers.Register(b);
  std::vector<Step> steps = {{{1, 2, 3}}, {{}, 0}, {{4}}, {{5, 6}}};
  EXPECT_EQ(Run(steps), rc::Ok);
  std::vector<Frame> expected = {{1, 2, 3}, {4}, {5, 6}};
  EXPECT_EQ(Drain(*a), expected);
  EXPECT_EQ(Drain(*b), expected);
  EXPECT_EQ(opener.openedDevice, "lab0");
  EXPECT_EQ(opener.promiscuousFlag, 0);
  EXPECT_TRUE(script.closed);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(CaptureLoop, WithoutConsumersFramesCostNoAllocation) {
  auto allocationsFor = [&](size_t frames) {
    std::vector<Step> steps(frames, Step{Frame(60, 0xAB)});
    script = Script{};
    t_allocations = 0;
    t_counting = true;
    Run(std::move(steps));
    t_counting = false;
    return t_allocations;
  };
  long few = allocationsFor(1), many = allocationsFor(200);
  EXPECT_EQ(many, few);
  auto q = std::make_shared<CFrameQueue>();
  consumers.Register(q);
  EXPECT_GE(allocationsFor(200), few + 200);  // the counter does see per-frame copies
}

TEST_F(CaptureLoop, FailedPostIsRecordedAndOthersStillServed) {
  auto gone = std::make_shared<CFrameQueue>(), alive = std::make_shared<CFrameQueue>();
  gone->Close();
  consumers.Register(gone);
  consumers.Register(alive);
  EXPECT_EQ(Run({{{7}}, {{8}}}), rc::Ok);
  EXPECT_EQ(Drain(*alive), (std::vector<Frame>{{7}, {8}}));
  EXPECT_EQ(gds.GetLastResult().code, rc::CapturePostFailed);
  EXPECT_EQ(gds.GetLastResult().detail, "");
  EXPECT_EQ(log.lines.size(), 2u);  // one per failed post
}

TEST_F(CaptureLoop, FailedReadEndsTheLoop) {
  auto q = std::make_shared<CFrameQueue>();
  consumers.Register(q);
  EXPECT_EQ(Run({{{1}}, {{}, -1}, {{2}}}), rc::CaptureReadFailed);
  EXPECT_EQ(gds.GetLastResult().code, rc::CaptureReadFailed);
  EXPECT_EQ(gds.GetLastResult().detail, "pcap_next_ex = -1");
  EXPECT_EQ(Drain(*q), (std::vector<Frame>{{1}}));
  EXPECT_TRUE(script.closed);
  EXPECT_EQ(script.next, 2u);
}

TEST_F(CaptureLoop, FailedOpenNamesTheDevice) {
  script.openError = "lab0: You don't have permission to perform this capture on that device";
  EXPECT_EQ(Run({{{1}}}), rc::CaptureOpenFailed);
  EXPECT_EQ(gds.GetLastResult().detail,
            "lab0: You don't have permission to perform this capture on that device: lab0");
  EXPECT_FALSE(script.opened);
}

TEST_F(CaptureLoop, ClearedRunFlagReadsNothing) {
  script.steps = {{{1}}};
  script.run = &run;
  run.store(0);
  EXPECT_EQ(RunCapture(run, "lab0", consumers), rc::Ok);
  EXPECT_EQ(script.next, 0u);
  EXPECT_TRUE(script.opened);
  EXPECT_TRUE(script.closed);
}

// A device that never has a frame: each read waits out its time-out, unless woken.
class CQuietDevice : public IFrameDevice {
 public:
  int Next(const uint8_t**, size_t*) override {
    std::unique_lock lock(mutex_);
    woken_.wait_for(lock, std::chrono::milliseconds(500), [this] { return wake_; });
    wake_ = false;
    return 0;
  }
  int Send(const uint8_t*, size_t) override { return 0; }
  std::string LastError() const override { return {}; }
  void Wake() override {
    {
      std::lock_guard lock(mutex_);
      wake_ = true;
    }
    woken_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
};

class CQuietOpener : public IFrameDeviceOpener {
 public:
  CQuietOpener() { SetFrameDevices(this); }
  ~CQuietOpener() override { SetFrameDevices(nullptr); }
  std::unique_ptr<IFrameDevice> Open(const std::string&, int, std::string&) override {
    return std::make_unique<CQuietDevice>();
  }
};

// Stopped as the thread manager stops it (flag cleared, device woken), the capture ends at
// once; stopped by its flag alone, after its read time-out.
TEST(CaptureStop, StopFromAnotherThreadEndsTheLoop) {
  for (bool wake : {true, false}) {
    CQuietOpener quiet;
    // Owned by the capture's body too, so that a capture which does not end harms nothing.
    auto consumers = std::make_shared<CConsumerTable>();
    consumers->SetCaptureState(CConsumerTable::CaptureState::Opening);
    test::CWorkerRun capture(
        [consumers](CRunFlag& run) { return RunCapture(run, "lab0", *consumers); });
    ASSERT_TRUE(consumers->WaitWhileOpening(std::chrono::seconds(10))) << "the capture never opened";
    capture.Stop();
    if (wake) consumers->WakeCapture();
    ASSERT_TRUE(capture.EndsWithin(std::chrono::seconds(10)))
        << "the capture did not end after its stop" << (wake ? " and wake-up" : "");
    EXPECT_EQ(capture.Result(), rc::Ok);
  }
}

}  // namespace
}  // namespace hw
