#include "core/uiqueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>

namespace hw {
namespace {

// One wake runs at most this many calls, then wakes the thread again, so that a large batch
// does not keep the UI from painting and reacting meanwhile (500 sweep replies: about 1 ms).
constexpr int kCallsPerWake = 500;

struct PostedCall {
  std::function<void()> call;
  const void* owner = nullptr;
};

std::mutex g_mutex;
std::deque<PostedCall> g_batch;  // appended by any thread
// Taken from the batch by the UI thread and run front first. A handler that runs the event loop
// takes newer calls behind these, so nothing overtakes what was taken before it.
std::deque<PostedCall> g_taken;
bool g_wakePending = false;

bool RunPostedCalls(int share);

// Invoked by name, so that the queued event Qt builds holds nothing of ours: a functor's slot
// object would be freed by whichever thread drops Qt's last reference, out of the thread
// sanitizer's sight.
class CCallRunner : public QObject {
  Q_OBJECT
 public:
  Q_INVOKABLE void Run() { RunPostedCalls(kCallsPerWake); }
};

// Lives as long as the process. Made on the application's thread as the application starts,
// before any worker can post, so that the UI thread never reads an object a worker built.
CCallRunner* g_runner = nullptr;

void MakeRunner() {
  std::lock_guard lock(g_mutex);
  if (!g_runner) g_runner = new CCallRunner;
}
Q_COREAPP_STARTUP_FUNCTION(MakeRunner)

// Called with g_mutex held: the sanitizer, which does not see through Qt's event queue, sees
// the wake built before the lock that the run takes first.
void WakeLocked(QCoreApplication* app) {
  if (!g_runner) {  // an application made before this library was loaded
    g_runner = new CCallRunner;
    g_runner->moveToThread(app->thread());
  }
  g_wakePending = true;
  QMetaObject::invokeMethod(g_runner, "Run", Qt::QueuedConnection);
}

// The next taken call; none once they are all run or this run's share is done.
std::function<void()> TakeNext(int& left) {
  std::lock_guard lock(g_mutex);
  if (left == 0 || g_taken.empty()) return {};
  --left;
  std::function<void()> call = std::move(g_taken.front().call);
  g_taken.pop_front();
  return call;
}

// Takes the batch behind the calls taken before and runs at most share of them; false when
// there was nothing to run. The wake for the rest is posted before any of them runs, so that
// work they defer to the thread's event queue (a queued invoke) also waits for the next share.
bool RunPostedCalls(int share) {
  {
    std::lock_guard lock(g_mutex);
    g_wakePending = false;
    std::move(g_batch.begin(), g_batch.end(), std::back_inserter(g_taken));
    g_batch.clear();
    if (g_taken.size() > static_cast<size_t>(share)) WakeLocked(QCoreApplication::instance());
  }
  int left = share;
  bool ran = false;
  while (std::function<void()> call = TakeNext(left)) {
    call();
    ran = true;
  }
  return ran;
}

void DropFrom(std::deque<PostedCall>& calls, const void* owner) {
  std::erase_if(calls, [owner](const PostedCall& c) { return c.owner == owner; });
}

}  // namespace

void PostCall(std::function<void()> call, const void* owner) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    call();
    return;
  }
  std::lock_guard lock(g_mutex);
  g_batch.push_back({std::move(call), owner});
  if (!g_wakePending) WakeLocked(app);
}

void FlushPostedCalls() {
  while (RunPostedCalls(std::numeric_limits<int>::max())) {
  }
}

void DropPostedCalls(const void* owner) {
  if (!owner) return;
  std::lock_guard lock(g_mutex);
  DropFrom(g_batch, owner);
  DropFrom(g_taken, owner);
}

}  // namespace hw

#include "uiqueue.moc"
