#include "net/threadmanager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "core/clock.h"
#include "core/globaldata.h"
#include "core/result.h"
#include "support/workerrun.h"

namespace hw {
namespace {

using namespace std::chrono_literals;

// Waits until the flag is cleared; the clearing wakes it.
void WaitForStop(RunFlag& run) {
  while (SystemClock().WaitFor(run, 1h)) {
  }
}

// A capture that hands the frames it is fed to the consumers and otherwise waits, as the live
// one does, until a frame comes or the thread manager's stop wakes it.
class FakeCapture {
 public:
  CaptureBody Body() {
    return [this](RunFlag& run, const std::string& device, CConsumerTable& consumers) {
      deviceSeen = device;
      ++starts;
      consumers.SetCaptureState(CConsumerTable::CaptureState::Open, [this] {
        { std::lock_guard lock(mutex_); }
        changed_.notify_all();
      });
      std::unique_lock lock(mutex_);
      while (run.load()) {
        changed_.wait(lock, [&] { return pending_ > 0 || run.load() == 0; });
        for (; pending_ > 0; --pending_) {
          uint8_t frame[3] = {uint8_t(pending_), 2, 3};
          // Not under this lock: the stop's wake-up takes it while holding the table's.
          lock.unlock();
          consumers.Deliver(frame, sizeof frame);
          lock.lock();
        }
      }
      lock.unlock();
      consumers.SetCaptureState(CConsumerTable::CaptureState::Stopped);
      return 0;
    };
  }
  void Feed(int frames) {
    {
      std::lock_guard lock(mutex_);
      pending_ += frames;
    }
    changed_.notify_all();
  }
  std::atomic<int> starts{0};
  std::string deviceSeen;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int pending_ = 0;
};

// Counts what a consumer received, for a test to wait on.
class FrameCount {
 public:
  void Add() {
    {
      std::lock_guard lock(mutex_);
      ++count_;
    }
    changed_.notify_all();
  }
  bool Reaches(int n, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return count_ >= n; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

class ThreadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gds.pairs = {{.deviceName = "lab0", .adapterName = "lab0"}};
    gds.SelectPair(0);
    manager.SetCaptureBody(capture.Body());
    QObject::connect(&manager, &CThreadManager::CaptureRunning, [this](bool running) { capturing.push_back(running); });
  }
  CGlobalDataStorage gds;
  FakeCapture capture;
  CThreadManager manager;
  std::vector<bool> capturing;  // as the manager told it
};

TEST_F(ThreadManagerTest, CaptureIsSharedByReferenceCount) {
  EXPECT_EQ(manager.StartCapture(), 0);  // the scan
  EXPECT_EQ(manager.StartCapture(), 0);  // the watch
  EXPECT_EQ(manager.CaptureReferences(), 2);
  EXPECT_EQ(capturing, std::vector<bool>{true});
  EXPECT_EQ(manager.StopCapture(), 0);
  EXPECT_TRUE(manager.CaptureExists());
  EXPECT_EQ(capturing, std::vector<bool>{true}) << "selection must stay locked for the watch";
  EXPECT_EQ(manager.StopCapture(), 0);
  EXPECT_FALSE(manager.CaptureExists());
  EXPECT_EQ(capturing, (std::vector<bool>{true, false}));
  EXPECT_EQ(capture.starts.load(), 1);
  EXPECT_EQ(capture.deviceSeen, "lab0");
}

TEST_F(ThreadManagerTest, NoSelectedInterfaceOpensNothing) {
  gds.pairs.clear();
  gds.SelectPair(0);
  EXPECT_NE(manager.StartCapture(), 0);
  EXPECT_FALSE(manager.CaptureExists());
  EXPECT_EQ(capture.starts.load(), 0);
}

TEST_F(ThreadManagerTest, ConsumerTableRefusesASixth) {
  std::vector<std::shared_ptr<CFrameQueue>> queues;
  for (int i = 0; i < 6; ++i) queues.push_back(std::make_shared<CFrameQueue>());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(manager.RegisterConsumer(queues[i]), 0);
  EXPECT_EQ(manager.RegisterConsumer(queues[5]), -1);
  uint8_t frame[1] = {7};
  manager.Consumers().Deliver(frame, 1);
  QueueMessage m;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(queues[i]->Wait(m));
    EXPECT_EQ(m.frame, std::vector<uint8_t>{7});
  }
  queues[5]->Close();
  EXPECT_FALSE(queues[5]->Wait(m)) << "the refused consumer got a frame";
  EXPECT_EQ(manager.UnregisterConsumer(queues[5].get()), -1);
}

TEST_F(ThreadManagerTest, ScanReceiverGetsFramesAndStopsCleanly) {
  FrameCount frames;
  ConsumerBody body = [&](RunFlag&, CFrameQueue& queue) {
    QueueMessage m;
    while (queue.Wait(m) && m.kind == QueueMessage::Kind::Frame) frames.Add();
    return 0;
  };
  ASSERT_EQ(manager.StartScanReceiver(body), 0);
  EXPECT_EQ(manager.StartScanReceiver(body), 0);  // a second start does nothing
  EXPECT_EQ(manager.Consumers().Count(), 1);
  capture.Feed(3);
  ASSERT_TRUE(frames.Reaches(3, 10s)) << "the scan reply processor did not get its frames";
  EXPECT_EQ(manager.StopScanReceiver(), 0);
  EXPECT_EQ(manager.Consumers().Count(), 0);
  EXPECT_FALSE(manager.CaptureExists());
  EXPECT_FALSE(manager.ScanReceiverExists());
}

// A capture whose device opens only when the test says so, then runs until stopped.
CaptureBody OpensWhen(std::shared_future<void> deviceOpen) {
  return [deviceOpen](RunFlag& run, const std::string&, CConsumerTable& consumers) {
    deviceOpen.wait();
    consumers.SetCaptureState(CConsumerTable::CaptureState::Open);
    WaitForStop(run);
    consumers.SetCaptureState(CConsumerTable::CaptureState::Stopped);
    return 0;
  };
}

TEST_F(ThreadManagerTest, SendersCanWaitUntilTheCaptureListens) {
  std::promise<void> device;  // the test decides when the device is open
  std::shared_future<void> deviceOpen = device.get_future().share();
  manager.SetCaptureBody(OpensWhen(deviceOpen));
  ASSERT_EQ(manager.StartCapture(), 0);
  auto sender = std::async(std::launch::async,
                           [this] { return manager.Consumers().WaitWhileOpening(5s); });
  EXPECT_EQ(sender.wait_for(20ms), std::future_status::timeout) << "went on while still opening";
  device.set_value();
  EXPECT_TRUE(sender.get());
  manager.StopCapture();

  // A capture that fails to open releases the waiter at once.
  manager.SetCaptureBody([](RunFlag&, const std::string&, CConsumerTable& consumers) {
    consumers.SetCaptureState(CConsumerTable::CaptureState::Stopped);
    return rc::CaptureOpenFailed;
  });
  ASSERT_EQ(manager.StartCapture(), 0);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(manager.Consumers().WaitWhileOpening(std::chrono::seconds(5)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(manager.StopCapture(), rc::CaptureOpenFailed);
}

// A sender stopped while the capture is still opening stops waiting for it.
TEST_F(ThreadManagerTest, StoppedSenderNoLongerWaitsForTheCapture) {
  std::promise<void> device;
  std::shared_future<void> deviceOpen = device.get_future().share();
  manager.SetCaptureBody(OpensWhen(deviceOpen));
  ASSERT_EQ(manager.StartCapture(), 0);
  CConsumerTable& consumers = manager.Consumers();
  test::CWorkerRun sender(
      [&consumers](RunFlag& run) { return consumers.WaitWhileOpening(run, 60s) ? 1 : 0; });
  EXPECT_FALSE(sender.EndsWithin(20ms)) << "went on while the capture was still opening";
  sender.Stop();
  const bool endedByStop = sender.EndsWithin(10s);
  device.set_value();  // ends the wait in any case, before the table goes
  ASSERT_TRUE(endedByStop) << "the stop did not end the wait for the capture";
  EXPECT_EQ(sender.Result(), 0);
  manager.StopCapture();
}

// A consumer that reads its queue until the quit message.
int32_t DrainUntilQuit(RunFlag&, CFrameQueue& queue) {
  QueueMessage m;
  while (queue.Wait(m) && m.kind != QueueMessage::Kind::Quit) {}
  return 0;
}

int32_t LoopUntilStopped(RunFlag& run) {
  WaitForStop(run);
  return 0;
}

TEST_F(ThreadManagerTest, ScanDuringWatchSharesTheCapture) {
  ASSERT_EQ(manager.StartWatch(DrainUntilQuit, LoopUntilStopped), 0);
  EXPECT_EQ(manager.StartWatch(DrainUntilQuit, LoopUntilStopped), -1);
  ASSERT_EQ(manager.StartScanReceiver(DrainUntilQuit), 0);
  EXPECT_EQ(manager.Consumers().Count(), 2);
  EXPECT_EQ(manager.StopScanReceiver(), 0);
  EXPECT_TRUE(manager.CaptureExists()) << "the watch lost its frames";
  EXPECT_EQ(capturing, std::vector<bool>{true});
  EXPECT_EQ(manager.StopWatch(), 0);
  EXPECT_FALSE(manager.CaptureExists());
  EXPECT_EQ(capturing, (std::vector<bool>{true, false}));
  EXPECT_EQ(manager.Consumers().Count(), 0);
  EXPECT_EQ(capture.starts.load(), 1);
}

TEST_F(ThreadManagerTest, OnePortScanAndOnePingAtATime) {
  EXPECT_EQ(manager.JoinPortScan(), 0) << "nothing to join";
  ASSERT_EQ(manager.StartPortScan("10.77.0.5", LoopUntilStopped), 0);
  EXPECT_EQ(manager.StartPortScan("10.77.0.6", LoopUntilStopped), -1);
  EXPECT_EQ(manager.PortScanTarget(), "10.77.0.5");
  EXPECT_EQ(manager.JoinPortScan(), 0);
  EXPECT_FALSE(manager.PortScanExists());

  std::atomic<int> pings{0};
  auto ping = [&pings](RunFlag&) { return ++pings == 1 ? rc::PingExecFailed : 0; };
  ASSERT_EQ(manager.StartPing(ping), 0);
  EXPECT_EQ(manager.JoinPing(), rc::PingExecFailed);
  EXPECT_FALSE(manager.PingExists());
  EXPECT_EQ(manager.JoinPing(), 0) << "nothing to join";
}

TEST_F(ThreadManagerTest, JoinReturnsTheWorkersExitCode) {
  ASSERT_EQ(manager.StartArpSender(10, 254, [](RunFlag&) { return rc::SenderSendFailed; }), 0);
  EXPECT_EQ(manager.SweepCount(), 254u);
  EXPECT_EQ(manager.JoinArpSweep(), rc::SenderSendFailed);
  EXPECT_FALSE(manager.ArpSenderExists());
  EXPECT_EQ(manager.JoinArpSweep(), 0);
}

// The destructor runs on a worker of the test's own with a deadline, so that a worker it fails
// to stop fails the test instead of hanging it; what the workers use is the world's, which that
// worker keeps alive should it overstay.
TEST(ThreadManagerLifetime, DestructionStopsEveryWorker) {
  struct World {
    CGlobalDataStorage gds;
    FakeCapture capture;
    std::atomic<int> ended{0};
  };
  auto world = std::make_shared<World>();
  world->gds.pairs = {{.deviceName = "lab0"}};
  world->gds.SelectPair(0);
  test::CWorkerRun destroy([world](CRunFlag&) {
    FakeCapture& capture = world->capture;
    std::atomic<int>& ended = world->ended;
    auto loop = [&](RunFlag& run) {
      WaitForStop(run);
      ++ended;
      return 0;
    };
    CThreadManager manager;
    manager.SetCaptureBody(capture.Body());
    manager.StartScanReceiver([&](RunFlag&, CFrameQueue& q) {
      QueueMessage m;
      while (q.Wait(m) && m.kind != QueueMessage::Kind::Quit) {}
      ++ended;
      return 0;
    });
    manager.StartCapture();  // a second user of the capture
    manager.StartArpSender(0, 10, loop);
    manager.StartNameQuery(loop);
    manager.StartPortScan("10.77.0.5", loop);
    manager.StartWatch(
        [&](RunFlag&, CFrameQueue& q) {
          QueueMessage m;
          while (q.Wait(m) && m.kind != QueueMessage::Kind::Quit) {}
          ++ended;
          return 0;
        },
        loop);
    return 0;  // the manager goes here
  });
  ASSERT_TRUE(destroy.EndsWithin(10s)) << "the manager's destructor did not stop every worker";
  EXPECT_EQ(world->ended.load(), 6);
}

}  // namespace
}  // namespace hw
