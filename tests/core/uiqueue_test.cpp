#include "core/uiqueue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

#include "discovery/eventpump.h"
#include "support/qtapp.h"

namespace hw {
namespace {

// Counts the wakes the UI thread receives: the queued calls Qt delivers to any object.
class CWakeCounter : public QObject {
 public:
  CWakeCounter() {
    QCoreApplication::sendPostedEvents();  // what earlier tests left queued
    QCoreApplication::instance()->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MetaCall) ++wakes;
    return false;
  }
  int wakes = 0;
};

std::vector<int> Sequence(int count) {
  std::vector<int> v(count);
  std::iota(v.begin(), v.end(), 0);
  return v;
}

TEST(UiQueue, EachBatchAWorkerFillsWakesTheUiThreadOnce) {
  test::App();
  CWakeCounter counter;
  std::vector<int> ran;
  int next = 0;
  for (int size : {1, 3, 40}) {
    std::thread worker([&ran, size, first = next] {
      for (int i = first; i < first + size; ++i) PostCall([&ran, i] { ran.push_back(i); });
    });
    worker.join();
    next += size;
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, Sequence(next)) << "batch of " << size;
  }
  EXPECT_EQ(counter.wakes, 3);
}

// A call that runs the event loop (a modal box) while later calls wait: those run in the inner
// loop in order, ahead of a call posted meanwhile, and none runs twice.
TEST(UiQueue, ACallThatRunsTheEventLoopIsNotOvertaken) {
  test::App();
  std::vector<int> ran;
  PostCall([&ran] {
    ran.push_back(0);
    std::thread([&ran] { PostCall([&ran] { ran.push_back(3); }); }).join();
    QCoreApplication::processEvents();
    ran.push_back(4);
  });
  PostCall([&ran] { ran.push_back(1); });
  PostCall([&ran] { ran.push_back(2); });
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(ran, Sequence(5));
}

// The UI thread gets control back while a large batch runs, and the batch keeps its order.
TEST(UiQueue, ALargeBatchRunsOverSeveralWakes) {
  test::App();
  constexpr int kCalls = 20000;
  std::vector<int> ran;
  std::thread([&ran] {
    for (int i = 0; i < kCalls; ++i) PostCall([&ran, i] { ran.push_back(i); });
  }).join();
  QCoreApplication::sendPostedEvents();
  EXPECT_GT(ran.size(), 0u);
  EXPECT_LT(ran.size(), size_t{kCalls}) << "one wake ran the whole batch";
  ASSERT_TRUE(test::PumpUntil([&ran] { return ran.size() >= kCalls; }));
  EXPECT_EQ(ran, Sequence(kCalls));
}

// A program about to end runs all that is queued, also what those calls post.
TEST(UiQueue, FlushRunsTheWholeBatch) {
  test::App();
  static constexpr int kCalls = 20000;
  std::vector<int> ran;
  for (int i = 0; i < kCalls; ++i) PostCall([&ran, i] { ran.push_back(i); });
  PostCall([&ran] { PostCall([&ran] { ran.push_back(kCalls); }); });
  FlushPostedCalls();
  EXPECT_EQ(ran, Sequence(kCalls + 1));
}

// Calls of an owner that goes away never run, also when they were already taken for running.
TEST(UiQueue, DroppedCallsOfAnOwnerNeverRun) {
  test::App();
  std::vector<int> ran;
  const int owner = 0;
  PostCall([&ran] { ran.push_back(0); }, &owner);
  PostCall([&ran, &owner] {
    ran.push_back(1);
    DropPostedCalls(&owner);
  });
  PostCall([&ran] { ran.push_back(2); }, &owner);
  PostCall([&ran] { ran.push_back(3); });
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 3}));
}

TEST(UiQueueDeathTest, WithoutAnApplicationACallRunsAtOnce) {
  // The child runs this test alone, before any test made an application.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bool ran = false;
        PostCall([&ran] { ran = true; });
        std::exit(ran && !QCoreApplication::instance() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hw
