#include "discovery/scanreceiver.h"

#include "core/result.h"
#include "net/frames.h"
#include "net/notify.h"

namespace hw {

int32_t RunScanReplyProcessor(RunFlag& run, CFrameQueue& queue) {
  return RunArpReplyProcessor(run, queue, UM_SCAN_ARP_REPLY, rc::ScanReceiverQueueFailed);
}

int32_t RunArpReplyProcessor(RunFlag& run, CFrameQueue& queue, int notification,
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
      CNotifyReceiver::Post({notification, ArpReply{sender.address, sender.mac}});
  } while (run.load());
  return 0;
}

}  // namespace hw
