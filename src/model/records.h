#pragma once
// The records of the profile. Their texts are UTF-8, sized to their content; each has a limit
// in code page 932 bytes, as the profile files hold it, which is checked where text comes in:
// the file reader, the wire, the dialogs and the command line.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp932.h"

namespace hw {

enum RecordKind : int32_t {
  kKindNewNode = 1,
  kKindNode = 2,
  kKindIpSegment = 3,
  kKindWinGroup = 4,
  kKindPScan = 5,
};

// A record's identity for views and notifications: given by the container a record is added
// to, unique in the process and increasing in the order of adding (so container order is id
// order); 0 for a record in no container. A view row or a message keeps the id, never the
// record, and finds a removed record missing.
using RecordId = uint64_t;
RecordId NextRecordId();

// The numbers of these states and categories are those the profile files and the history keep.

// Derived watch status of a node, also the status image of its list row.
enum class WatchStatus : int { Unknown = 0, Up = 1, Down = 2, ServiceStopped = 3 };

// What the watch (or, outside a watch, a scan) last knew of a node's ARP answers.
enum class NodeState : int8_t { Unknown = 0, Up = 1, Down = 2 };

// The last check of a watched service; Ok..Refused are the TCP check's result classes.
enum class ItemState : uint8_t { Unknown = 0, Ok = 1, Timeout = 2, Refused = 3 };

// The limits of the texts, in code page 932 bytes.
inline constexpr size_t kAddressTextMax = 19;  // ipAddress, macAddress, networkAddress, netmask
inline constexpr size_t kComputerNameMax = 19;
inline constexpr size_t kWorkgroupMax = 19;
inline constexpr size_t kHostNameMax = 255;  // a DNS name is at most 253 characters
inline constexpr size_t kMemoMax = 255;
inline constexpr size_t kRemoteCommandMax = 1023;
inline constexpr size_t kServiceNameMax = 25;
inline constexpr size_t kDescriptionMax = 50;
inline constexpr size_t kReceivedTextMax = 1023;

class CItemBase {
 public:
  explicit CItemBase(int32_t k) : kind(k) {}
  virtual ~CItemBase() = default;
  virtual const char* GetKey() const = 0;  // NUL-terminated UTF-8
  virtual int32_t GetNumber() const { return -1; }
  int32_t IsMarked() const { return removeMark; }

  int32_t sequence = 0;
  int32_t kind;
  int32_t removeMark = 0;
  RecordId recordId = 0;
};

// The most watch items a node keeps: one for each TCP port there is.
inline constexpr int32_t kMaxWatchItems = 65535;

struct WatchItem {
  uint8_t enabled = 1;
  uint16_t port = 0;
  ItemState state = ItemState::Unknown;
  int64_t lastResponse = 0;
  // What the service sent first, as text. Empty, and holding no buffer, until something was
  // received: a file of items read costs a few bytes an item.
  std::string receivedText;
  // Keeps the code page 932 bytes up to the first NUL, at most kReceivedTextMax and never
  // half a character.
  void SetReceivedText(std::string_view bytes);
};

// Device categories; the names the views show are in ShownNodeTypeName. A file may hold a
// number that names none; the node keeps it and shows as Unknown.
enum class NodeType : int32_t {
  Unknown = 0,
  DesktopPc = 1,
  NotebookPc = 2,
  Server = 3,
  Printer = 4,
  MultiFunction = 5,
  Router = 6,
  IntelligentSwitch = 7,
  WebCamera = 8,
};
inline constexpr int kNodeTypeCount = 9;
constexpr bool IsKnownNodeType(NodeType type) {
  return static_cast<int>(type) >= 0 && static_cast<int>(type) < kNodeTypeCount;
}
// The category's name in Japanese, as exports and the console's results print it (UTF-8).
const char* NodeTypeName(NodeType type);
// The name translated, as the window shows it.
std::string ShownNodeTypeName(NodeType type);

class CItemNode : public CItemBase {
 public:
  CItemNode() : CItemBase(kKindNode) {}
  ~CItemNode() override = default;
  CItemNode(const CItemNode&) = delete;
  CItemNode& operator=(const CItemNode&) = delete;
  const char* GetKey() const override { return ipAddress.c_str(); }
  // Deep copy of another node (not sequence, removeMark or recordId); a no-op on itself.
  void CopyFrom(const CItemNode& other);
  // Replaces the watch items with count default items, at most kMaxWatchItems.
  void ResizeWatchItems(int32_t count);

  // Ordered by size, so that a node holds no padding: a profile has tens of thousands.
  NodeType nodeType = NodeType::Unknown;
  int32_t missCountdown = 0;
  std::string ipAddress;
  std::string macAddress;
  std::string computerName;
  std::string workgroup;
  std::string hostName;  // from multicast or reverse DNS; empty when none answered
  std::string memo;
  std::string remoteCommand = "xfreerdp /v:%IP";
  int64_t lastArpReply = 0;  // seconds since 1970-01-01 UTC of the last reply a scan or the watch saw
  // The IPv6 addresses heard from the node's MAC, in the order heard (compressed text form);
  // an IPv6-only node has an empty ipAddress.
  std::vector<std::string> ipv6Addresses;
  std::unique_ptr<WatchItem[]> watchItems;
  int32_t watchItemCount = 0;
  uint8_t dhcpAssigned = 0;
  uint8_t watchEnabled = 0;
  uint8_t arpItemChecked = 1;
  uint8_t spareFlag = 0;
  NodeState watchState = NodeState::Unknown;
};

WatchStatus NodeWatchStatus(const CItemNode& node);

class CItemIpSegment : public CItemBase {
 public:
  CItemIpSegment() : CItemBase(kKindIpSegment) {}
  const char* GetKey() const override { return networkAddress.c_str(); }
  std::string networkAddress;
  std::string netmask;
};

class CItemWinGroup : public CItemBase {
 public:
  CItemWinGroup() : CItemBase(kKindWinGroup) {}
  const char* GetKey() const override { return name.c_str(); }
  std::string name;  // at most kWorkgroupMax
};

class CItemPScan : public CItemBase {
 public:
  CItemPScan() : CItemBase(kKindPScan) {}
  const char* GetKey() const override { return serviceName.c_str(); }
  int32_t GetNumber() const override { return port; }
  int32_t port = -1;
  uint8_t scanEnabled = 1;
  std::string serviceName;
  std::string description;
};

class CItemNewNode : public CItemBase {
 public:
  CItemNewNode() : CItemBase(kKindNewNode) {}
  const char* GetKey() const override { return ipAddress.c_str(); }
  std::string ipAddress;
  std::string macAddress;
  std::string computerName;
  std::string workgroup;
  std::string hostName;
};

}  // namespace hw
