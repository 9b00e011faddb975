#include "discovery/scanreceiver.h"

#include "core/result.h"
#include "net/frames.h"
#include "net/notify.h"

namespace hw {

int32_t RunScanReplyProcessor(RunFlag& run, CFrameQueue& queue) {
  CPacket packet;
  QueueMessage message;
  do {
    if (!queue.Wait(message) || message.kind == QueueMessage::Kind::Quit) break;
    if (message.kind != QueueMessage::Kind::Frame) {
      RecordResult(rc::ScanReceiverQueueFailed);
      continue;
    }
    ArpSender sender;
    if (packet.Parse(message.frame.data(), message.frame.size()) == 0 &&
        IsArpReply(packet, sender))
      CNotifyReceiver::Post({UM_SCAN_ARP_REPLY, ArpReply{sender.address, sender.mac}});
  } while (run.load());
  return 0;
}

}  // namespace hw
