#pragma once
// Frames through the capture helper: the helper process holds the packet socket and the
// capability, this process only its two socket pairs.
#include <memory>
#include <string>

#include "net/framedevice.h"

namespace hw {

// Starts the helper at helperPath for the device and waits until it has opened it (or said
// why it could not: then none, with the reason in error).
std::unique_ptr<IFrameDevice> OpenThroughHelper(const std::string& helperPath,
                                                const std::string& device, std::string& error);

// True when the helper at helperPath runs with CAP_NET_RAW (root, or the file capability).
bool HelperCanCapture(const std::string& helperPath);

}  // namespace hw
