#include "discovery/scanreceiver.h"

#include "core/result.h"
#include "net/frames.h"

namespace hw {

int32_t RunScanReplyProcessor(RunFlag& run, CFrameQueue& queue, const ArpReplySink& onReply,
                              const NeighbourSink& onNeighbour) {
  return RunArpReplyProcessor(run, queue, onReply, rc::ScanReceiverQueueFailed, onNeighbour);
}

int32_t RunArpReplyProcessor(RunFlag& run, CFrameQueue& queue, const ArpReplySink& onReply,
                             int32_t queueFailure, const NeighbourSink& onNeighbour) {
  CPacket packet;
  QueueMessage message;
  do {
    if (!queue.Wait(message) || message.kind == QueueMessage::Kind::Quit) break;
    if (message.kind != QueueMessage::Kind::Frame) {
      RecordResult(queueFailure);
      continue;
    }
    ArpSender sender;
    if (packet.Parse(message.frame.data(), message.frame.size()) == 0 &&
        IsArpReply(packet, sender))
      onReply(sender);
    else if (onNeighbour)
      if (std::optional<Ipv6Neighbour> n = ParseIpv6Neighbour(message.frame.data(), message.frame.size()))
        onNeighbour(*n);
  } while (run.load());
  return 0;
}

}  // namespace hw
