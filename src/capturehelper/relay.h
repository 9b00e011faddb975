#pragma once
// The helper's work: open one interface for ARP and ICMPv6, give up the capabilities, then relay
// captured frames to the parent and send the requests it allows, until the parent goes away.
#include <string>

namespace hw::helper {

// Runs on the descriptors kControlFd and kFramesFd; returns the helper's exit code.
int RunRelay(const std::string& device);

}  // namespace hw::helper
