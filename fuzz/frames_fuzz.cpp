// Captured frames are outside bytes: every one goes through the parse buffer and the reply
// recogniser.
#include <cstddef>
#include <cstdint>

#include "net/frames.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static hw::CPacket packet;  // reused, as a reply processor does
  if (packet.Parse(data, size) == 0) {
    hw::ArpSender sender;
    hw::IsArpReply(packet, sender);
  }
  return 0;
}
