#include "discovery/scanreceiver.h"

#include "core/result.h"
#include "net/frames.h"

namespace hw {

int32_t RunScanReplyProcessor(RunFlag& run, CFrameQueue& queue, const ArpReplySink& onReply) {
  return RunArpReplyProcessor(run, queue, onReply, rc::ScanReceiverQueueFailed);
}

int32_t RunArpReplyProcessor(RunFlag& run, CFrameQueue& queue, const ArpReplySink& onReply,
                             int32_t queueFailure) {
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
  } while (run.load());
  return 0;
}

}  // namespace hw
