#include "net/framedevice.h"

#include <atomic>

#include "net/capability.h"
#include "net/helperdevice.h"

namespace hw {
namespace {

// Every live device is a capture helper of its own: this process holds no packet socket and
// no capability. The helper never opens a device promiscuously.
class CHelperOpener : public IFrameDeviceOpener {
 public:
  std::unique_ptr<IFrameDevice> Open(const std::string& device, int /*promiscuous*/,
                                     std::string& error) override {
    return OpenThroughHelper(CaptureHelperPath(), device, error);
  }
};

CHelperOpener g_live;
std::atomic<IFrameDeviceOpener*> g_opener{nullptr};

}  // namespace

IFrameDeviceOpener& FrameDevices() {
  IFrameDeviceOpener* o = g_opener.load();
  return o ? *o : g_live;
}

void SetFrameDevices(IFrameDeviceOpener* opener) { g_opener.store(opener); }

}  // namespace hw
