#pragma once
// The reply processors of the scan and of the watch: keep the ARP replies (and for the scan
// the IPv6 neighbours) among the captured frames.
#include <cstdint>
#include <functional>

#include "net/framequeue.h"
#include "net/frames.h"
#include "net/ipv6frames.h"
#include "net/threadmanager.h"

namespace hw {

// Takes each ARP reply, on the consumer's thread.
using ArpReplySink = std::function<void(const ArpSender& reply)>;
// Takes each IPv6 neighbour heard, on the consumer's thread.
using NeighbourSink = std::function<void(const Ipv6Neighbour& neighbour)>;

// The scan's consumer body: hands onReply every Ethernet/IPv4 ARP reply in its queue and
// onNeighbour every IPv6 neighbour a frame tells of, until the quit message, the queue's end
// or a cleared run flag.
int32_t RunScanReplyProcessor(RunFlag& run, CFrameQueue& queue, const ArpReplySink& onReply,
                              const NeighbourSink& onNeighbour);

// The same for any consumer, ARP replies only (onNeighbour may be empty): a queue message that
// is not a frame is recorded with queueFailure and skipped.
int32_t RunArpReplyProcessor(RunFlag& run, CFrameQueue& queue, const ArpReplySink& onReply,
                             int32_t queueFailure, const NeighbourSink& onNeighbour = {});

}  // namespace hw
