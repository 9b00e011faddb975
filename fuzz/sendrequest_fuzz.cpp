// What the capture helper reads on its control socket comes from an unprivileged process,
// which may have been taken over: every message goes through the request check.
#include <cstddef>
#include <cstdint>

#include "capturehelper/sendrequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const hw::helper::OwnAddresses own{{0x02, 0x77, 0, 0, 0, 1}, true, {{10, 77, 0, 1}}};
  hw::helper::SendCheck check = hw::helper::CheckSendRequest(data, size, own);
  hw::helper::RefusalText(check);
  return 0;
}
