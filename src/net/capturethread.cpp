#include "net/capturethread.h"

#include <cstdio>

#include "core/result.h"
#include "net/framedevice.h"

namespace hw {
namespace {

constexpr int kNonPromiscuous = 0;
using CaptureState = CConsumerTable::CaptureState;

// Hands every frame to the consumers until run is cleared or the device fails.
int32_t ReadFrames(CRunFlag& run, IFrameDevice& handle, CConsumerTable& consumers) {
  while (run.load() != 0) {
    const uint8_t* data = nullptr;
    size_t length = 0;
    int r = handle.Next(&data, &length);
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

}  // namespace

int32_t RunCapture(CRunFlag& run, const std::string& device,
                   CConsumerTable& consumers) {
  std::string error;
  std::unique_ptr<IFrameDevice> handle = FrameDevices().Open(device, kNonPromiscuous, error);
  if (!handle) {
    consumers.SetCaptureState(CaptureState::Stopped);
    return RecordResult(rc::CaptureOpenFailed, error + ": " + device);
  }
  consumers.SetCaptureState(CaptureState::Open, [device = handle.get()] { device->Wake(); });
  int32_t result = ReadFrames(run, *handle, consumers);
  consumers.SetCaptureState(CaptureState::Stopped);
  return result;
}

}  // namespace hw
