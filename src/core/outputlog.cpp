#include "core/outputlog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>

namespace hw {
namespace {

std::mutex g_sinkMutex;
OutputSink g_sink;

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
  if (QCoreApplication* app = QCoreApplication::instance()) {
    // Deliver takes the same lock, which orders the text's hand-over for the thread sanitizer.
    std::lock_guard lock(g_sinkMutex);
    QMetaObject::invokeMethod(app, [t = std::move(text)] { Deliver(t); }, Qt::QueuedConnection);
    return;
  }
  Deliver(text);
}

}  // namespace hw
