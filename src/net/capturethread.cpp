#include "net/capturethread.h"

#include <cstdio>

#include "core/result.h"
#include "net/framedevice.h"

namespace hw {
namespace {
constexpr int kNonPromiscuous = 0;
}

int32_t RunCapture(std::atomic<int32_t>& run, const std::string& device,
                   CConsumerTable& consumers) {
  std::string error;
  std::unique_ptr<IFrameDevice> handle = FrameDevices().Open(device, kNonPromiscuous, error);
  if (!handle) return RecordResult(rc::CaptureOpenFailed, error + ": " + device);
  while (run.load() != 0) {
    const uint8_t* data = nullptr;
    size_t length = 0;
    int r = handle->Next(&data, &length);
    if (r < 0) {
      // A worker opens no window: the box's text goes to the log as the detail.
      char detail[64];
      std::snprintf(detail, sizeof detail, "pcap_next_ex = %d", r);
      return RecordResult(rc::CaptureReadFailed, detail);
    }
    if (r != 1) continue;
    for (int failed = consumers.Deliver(data, length); failed > 0; --failed)
      RecordResult(rc::CapturePostFailed);
  }
  return rc::Ok;
}

}  // namespace hw
