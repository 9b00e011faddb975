#pragma once
// What the capture helper and its parent say to each other. Two SOCK_SEQPACKET socket pairs,
// so every message keeps its boundaries: the control pair carries send requests and their
// answers, the frames pair carries captured frames from the helper to its parent.
#include <cstddef>
#include <cstdint>
#include <string>

namespace hw::helper {

// The descriptors the helper is started with.
inline constexpr int kControlFd = 3;
inline constexpr int kFramesFd = 4;

// The helper's exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoCapability = 3;
inline constexpr int kExitOpenFailed = 4;

// The first byte of every message.
enum class Kind : uint8_t {
  // helper -> parent, control: the device is open and the capabilities are gone.
  Opened = 'O',
  // helper -> parent, control: int32 capture-library status, then the error text.
  OpenFailed = 'F',
  // parent -> helper, control: one whole frame to send.
  Send = 'S',
  // helper -> parent, control: the frame went out.
  Sent = 'K',
  // helper -> parent, control: the request was refused or could not be sent; the reason.
  Refused = 'R',
  // helper -> parent, frames: one captured frame.
  Frame = 'P',
  // helper -> parent, frames: reading failed (int32 status, then the text); the helper ends.
  ReadFailed = 'E',
};

// The largest message either side sends: a whole captured frame behind its kind byte.
inline constexpr size_t kSnapshotLength = 65536;
// What the helper captures of a frame: the parent parses no longer frame. The kernel's ring
// gives every frame a slot of this size in immediate mode, so the full snapshot length would
// leave room for a few dozen frames and lose most of an ARP storm.
inline constexpr int kCaptureLength = 2048;
inline constexpr int kCaptureBufferBytes = 8 << 20;
inline constexpr size_t kMaxMessage = 1 + kSnapshotLength;

// A status and a text behind a kind byte, as OpenFailed and ReadFailed carry them.
std::string EncodeStatus(Kind kind, int32_t status, const std::string& text);
// Reads such a message back; false when it is too short to hold a status.
bool DecodeStatus(const uint8_t* message, size_t length, int32_t& status, std::string& text);

}  // namespace hw::helper
