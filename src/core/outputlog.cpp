#include "core/outputlog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>
#include <vector>

namespace hw {
namespace {

std::mutex g_sinkMutex;
OutputSink g_sink;

std::mutex g_callsMutex;
std::vector<std::function<void()>> g_calls;

void RunPostedCalls() {
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(g_callsMutex);
    calls.swap(g_calls);
  }
  for (auto& call : calls) call();
}

// Runs the posted calls on the application's thread. Invoked by name, so that the queued
// event Qt builds holds nothing of ours: a functor's slot object would be freed by whichever
// thread drops Qt's last reference, out of the thread sanitizer's sight.
class CCallRunner : public QObject {
  Q_OBJECT
 public:
  Q_INVOKABLE void Run() { RunPostedCalls(); }
};

CCallRunner* Runner(QCoreApplication* app) {
  static CCallRunner* runner = [app] {
    auto* r = new CCallRunner;  // lives as long as the process
    r->moveToThread(app->thread());
    return r;
  }();
  return runner;
}

void Deliver(const std::string& text) {
  OutputSink sink;
  {
    std::lock_guard lock(g_sinkMutex);
    sink = g_sink;
  }
  if (sink) sink(text);
}

}  // namespace

void SetOutputSink(OutputSink sink) {
  std::lock_guard lock(g_sinkMutex);
  g_sink = std::move(sink);
}

void PostOutputText(std::string text) {
  PostCall([t = std::move(text)] { Deliver(t); });
}

void PostCall(std::function<void()> call) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    call();
    return;
  }
  bool first = false;
  {
    std::lock_guard lock(g_callsMutex);
    first = g_calls.empty();
    g_calls.push_back(std::move(call));
  }
  // One queued run takes every call waiting by then.
  if (first) QMetaObject::invokeMethod(Runner(app), "Run", Qt::QueuedConnection);
}

}  // namespace hw

#include "outputlog.moc"
