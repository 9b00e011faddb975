#pragma once
// Whether this process may capture and send raw frames, and the command that lets it.
#include <string>

namespace hw {

// True when CAP_NET_RAW is in the effective set: root, or a binary granted it with setcap.
bool CanCaptureFrames();

// This executable's own path (from /proc/self/exe).
std::string OwnExecutable();

// The one command that grants the capture capabilities to this executable.
std::string GrantCaptureCommand();

}  // namespace hw
