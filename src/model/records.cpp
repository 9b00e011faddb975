#include "model/records.h"

#include <algorithm>
#include <atomic>

#include "core/translation.h"

namespace hw {

namespace {

constexpr const char* kNodeTypeNames[kNodeTypeCount] = {
    QT_TRANSLATE_NOOP("Records", "不明なノードタイプ"),
    QT_TRANSLATE_NOOP("Records", "デスクトップPC"),
    QT_TRANSLATE_NOOP("Records", "ノートPC"),
    QT_TRANSLATE_NOOP("Records", "サーバー"),
    QT_TRANSLATE_NOOP("Records", "プリンター"),
    QT_TRANSLATE_NOOP("Records", "複合機"),
    QT_TRANSLATE_NOOP("Records", "ルーター"),
    QT_TRANSLATE_NOOP("Records", "インテリジェントスイッチ"),
    QT_TRANSLATE_NOOP("Records", "Webカメラ"),
};

}  // namespace

RecordId NextRecordId() {
  static std::atomic<RecordId> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

const char* NodeTypeName(NodeType type) {
  return kNodeTypeNames[IsKnownNodeType(type) ? static_cast<int>(type) : 0];
}

std::string ShownNodeTypeName(NodeType type) { return Tr("Records", NodeTypeName(type)).toStdString(); }

void WatchItem::SetReceivedText(std::string_view bytes) {
  std::string_view text = bytes.substr(0, bytes.find('\0'));
  receivedText = Cp932ToText(text.substr(0, Cp932PrefixLength(text, kReceivedTextMax)));
}

void CItemNode::ResizeWatchItems(int32_t count) {
  watchItems.reset();
  watchItemCount = 0;
  if (count <= 0) return;
  watchItemCount = std::min(count, kMaxWatchItems);
  watchItems = std::make_unique<WatchItem[]>(watchItemCount);
}

void CItemNode::CopyFrom(const CItemNode& other) {
  if (&other == this) return;
  kind = other.kind;
  nodeType = other.nodeType;
  dhcpAssigned = other.dhcpAssigned;
  watchEnabled = other.watchEnabled;
  arpItemChecked = other.arpItemChecked;
  spareFlag = other.spareFlag;
  watchState = other.watchState;
  missCountdown = other.missCountdown;
  lastArpReply = other.lastArpReply;
  ipAddress = other.ipAddress;
  macAddress = other.macAddress;
  computerName = other.computerName;
  workgroup = other.workgroup;
  hostName = other.hostName;
  memo = other.memo;
  remoteCommand = other.remoteCommand;
  ipv6Addresses = other.ipv6Addresses;
  ResizeWatchItems(other.watchItemCount);
  if (watchItemCount > 0)
    std::copy_n(other.watchItems.get(), watchItemCount, watchItems.get());
}

WatchStatus NodeWatchStatus(const CItemNode& node) {
  if (node.watchState == NodeState::Unknown) return WatchStatus::Unknown;
  if (node.watchState == NodeState::Down) return WatchStatus::Down;
  for (int32_t i = 0; i < node.watchItemCount; ++i) {
    const WatchItem& item = node.watchItems[i];
    if (item.enabled == 1 && (item.state == ItemState::Timeout || item.state == ItemState::Refused))
      return WatchStatus::ServiceStopped;
  }
  return WatchStatus::Up;
}

}  // namespace hw
