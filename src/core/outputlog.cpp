#include "core/outputlog.h"

#include <mutex>

#include "core/uiqueue.h"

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
  PostCall([t = std::move(text)] { Deliver(t); });
}

}  // namespace hw
