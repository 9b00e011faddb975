#include "model/profilereader.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cstring>

#include "model/ipv6addresses.h"
#include "model/profiletags.h"
#include "net/addresstext.h"

namespace hw {

namespace {

// Reads the file's bytes front to back; every read checks what is left before it takes any.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : rest_(bytes) {}

  bool ReadInt32(int32_t& value) {
    if (rest_.size() < 4) return false;
    value = static_cast<int32_t>(LittleEndian(rest_.substr(0, 4)));
    rest_.remove_prefix(4);
    return true;
  }

  bool ReadTag(uint8_t& tag) {
    if (rest_.empty()) return false;
    tag = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return true;
  }

  // A field's length and value; false when the length is negative or runs past the end.
  bool ReadValue(std::string_view& value) {
    int32_t length;
    if (!ReadInt32(length) || length < 0 || static_cast<size_t>(length) > rest_.size())
      return false;
    value = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return true;
  }

  static uint64_t LittleEndian(std::string_view bytes) {
    uint64_t v = 0;
    for (size_t i = bytes.size(); i-- > 0;) v = v << 8 | static_cast<uint8_t>(bytes[i]);
    return v;
  }

 private:
  std::string_view rest_;
};

// An integer field takes at most its width of the value over its own bytes, as the files
// were written on a little-endian machine: a shorter value replaces only the low bytes.
static_assert(std::endian::native == std::endian::little);
template <class Int>
void StoreInt(Int& field, std::string_view value) {
  std::memcpy(&field, value.data(), value.size() < sizeof(Int) ? value.size() : sizeof(Int));
}

// A text field keeps the value up to its NUL, cut to its limit without splitting a character.
void StoreText(std::string& field, std::string_view value, size_t max) {
  value = value.substr(0, value.find('\0'));
  field = Cp932ToText(value.substr(0, Cp932PrefixLength(value, max)));
}

// MACs are compared as text, so a file written by hand or by a script ("02-77-00-77-00-01",
// lower case) is read in the one form replies are written in; anything else stays as it is.
void StoreMac(CItemNode& node, std::string_view value) {
  // After the cut to the field, so that what is kept reads back the same.
  StoreText(node.macAddress, value, kAddressTextMax);
  if (std::optional<std::string> canonical = CanonicalMac(node.macAddress)) node.macAddress = *canonical;
}

// Items past kMaxWatchItems are dropped: a node has no more ports to watch.
void StoreWatchItems(CItemNode& node, std::string_view value) {
  node.ResizeWatchItems(static_cast<int32_t>(value.size() / tag::kWatchItemBytes));
  for (int32_t i = 0; i < node.watchItemCount; ++i) {
    std::string_view item = value.substr(i * tag::kWatchItemBytes, tag::kWatchItemBytes);
    node.watchItems[i].enabled = static_cast<uint8_t>(item[0]);
    node.watchItems[i].port = static_cast<uint16_t>(FieldReader::LittleEndian(item.substr(1)));
  }
}

// Bounded as what discovery adds is: valid addresses only, each once, at most
// kMaxIpv6Addresses.
void StoreIpv6Addresses(CItemNode& node, std::string_view value) {
  node.ipv6Addresses = SplitIpv6(value.substr(0, value.find('\0')));
}

void StoreNodeField(CItemNode& n, uint8_t t, std::string_view v) {
  switch (t) {
    case tag::kNodeType: StoreInt(n.nodeType, v); break;
    case tag::kIpAddress: StoreText(n.ipAddress, v, kAddressTextMax); break;
    case tag::kMacAddress: StoreMac(n, v); break;
    case tag::kComputerName: StoreText(n.computerName, v, kComputerNameMax); break;
    case tag::kWorkgroup: StoreText(n.workgroup, v, kWorkgroupMax); break;
    case tag::kMemo: StoreText(n.memo, v, kMemoMax); break;
    case tag::kRemoteCommand: StoreText(n.remoteCommand, v, kRemoteCommandMax); break;
    case tag::kDhcpAssigned: StoreInt(n.dhcpAssigned, v); break;
    case tag::kWatchEnabled: StoreInt(n.watchEnabled, v); break;
    case tag::kArpItemChecked: StoreInt(n.arpItemChecked, v); break;
    case tag::kSpareFlag: StoreInt(n.spareFlag, v); break;
    case tag::kWatchItems: StoreWatchItems(n, v); break;
    case tag::kHostName: StoreText(n.hostName, v, kHostNameMax); break;
    case tag::kLastReply: StoreInt(n.lastArpReply, v); break;
    case tag::kIpv6Addresses: StoreIpv6Addresses(n, v); break;
    default: break;  // unknown tags are skipped, so newer files still load
  }
}

void StoreSegmentField(CItemIpSegment& s, uint8_t t, std::string_view v) {
  switch (t) {
    case tag::kSequence: StoreInt(s.sequence, v); break;
    case tag::kNetworkAddress: StoreText(s.networkAddress, v, kAddressTextMax); break;
    case tag::kNetmask: StoreText(s.netmask, v, kAddressTextMax); break;
    default: break;
  }
}

void StoreServiceField(CItemPScan& s, uint8_t t, std::string_view v) {
  switch (t) {
    case tag::kPort: StoreInt(s.port, v); break;
    case tag::kScanEnabled: StoreInt(s.scanEnabled, v); break;
    case tag::kServiceName: StoreText(s.serviceName, v, kServiceNameMax); break;
    case tag::kDescription: StoreText(s.description, v, kDescriptionMax); break;
    default: break;
  }
}

// Every record costs at least four bytes of the file, so neither a huge record count nor a
// huge field count can make this loop outlast the bytes.
template <class T, class Store>
ParsedFile<T> ParseRecords(std::string_view bytes, Store store) {
  ParsedFile<T> out;
  FieldReader in(bytes);
  int32_t count = 0;
  if (!in.ReadInt32(count) || count < 0) {
    out.damaged = !bytes.empty();
    return out;
  }
  for (int32_t r = 0; r < count; ++r) {
    int32_t fields = 0;
    if (!in.ReadInt32(fields) || fields < 0) {
      out.damaged = true;
      return out;
    }
    auto record = std::make_unique<T>();
    for (int32_t f = 0; f < fields; ++f) {
      uint8_t t = 0;
      std::string_view value;
      if (!in.ReadTag(t) || !in.ReadValue(value)) {
        out.damaged = true;
        return out;
      }
      store(*record, t, value);
    }
    out.records.push_back(std::move(record));
  }
  return out;
}

}  // namespace

ParsedFile<CItemNode> ParseNodeFile(std::string_view bytes) {
  return ParseRecords<CItemNode>(bytes, StoreNodeField);
}

ParsedFile<CItemIpSegment> ParseSegmentFile(std::string_view bytes) {
  return ParseRecords<CItemIpSegment>(bytes, StoreSegmentField);
}

ParsedFile<CItemPScan> ParseServiceFile(std::string_view bytes) {
  return ParseRecords<CItemPScan>(bytes, StoreServiceField);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Read in place: a copy of a large profile's bytes would double the peak.
  std::string bytes(static_cast<size_t>(file.size()), '\0');
  const qint64 read = file.read(bytes.data(), file.size());
  bytes.resize(static_cast<size_t>(std::max<qint64>(read, 0)));
  return bytes;
}

}  // namespace hw
