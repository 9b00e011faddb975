#pragma once
// The scan reply processor: keeps the ARP replies among the captured frames.
#include <cstdint>

#include "net/framequeue.h"
#include "net/threadmanager.h"

namespace hw {

// A consumer body: posts UM_SCAN_ARP_REPLY for every Ethernet/IPv4 ARP reply in its queue
// until the quit message, the queue's end or a cleared run flag.
int32_t RunScanReplyProcessor(RunFlag& run, CFrameQueue& queue);

}  // namespace hw
