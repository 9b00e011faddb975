#pragma once
// The capture loop: the only reader of the selected interface.
#include <atomic>
#include <cstdint>
#include <string>

#include "core/runflag.h"
#include "net/consumertable.h"

namespace hw {

// Opens the device (snapshot 65536, non-promiscuous, 500 ms) and hands a copy of every frame
// it reads (on the live device, ARP and ICMPv6 frames only) to each registered consumer until run is 0.
// Exit code: 0, rc::CaptureOpenFailed (open failed) or rc::CaptureReadFailed (read failed). A
// stop takes effect within one 500 ms wait.
int32_t RunCapture(CRunFlag& run, const std::string& device,
                   CConsumerTable& consumers);

}  // namespace hw
