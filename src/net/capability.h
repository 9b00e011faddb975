#pragma once
// Whether frames can be captured and sent: the capture helper holds the one capability needed,
// never this process. Where the helper lives and the command that grants it the capability.
#include <string>

namespace hw {

// True when the capture helper runs with CAP_NET_RAW: root, or the helper granted it with setcap.
bool CanCaptureFrames();

// This executable's own path (from /proc/self/exe).
std::string OwnExecutable();

// The capture helper: beside an installed program in ../libexec/hostwarden/, or in the build
// tree for programs and tests that were built there.
std::string CaptureHelperPath();

// The one command that grants the capture helper its capability.
std::string GrantCaptureCommand();

}  // namespace hw
