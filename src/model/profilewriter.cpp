#include "model/profilewriter.h"

#include <sys/stat.h>

#include <QSaveFile>
#include <cerrno>
#include <system_error>

#include "core/privatefile.h"
#include "core/result.h"
#include "model/ipv6addresses.h"
#include "model/profiletags.h"

namespace hw {

namespace {

// Builds a file in memory: little-endian integers, tagged fields.
class FieldWriter {
 public:
  void WriteInt32(int32_t value) { WriteLittleEndian(static_cast<uint32_t>(value), 4); }

  void WriteField(uint8_t tag, std::string_view value) {
    out_ += static_cast<char>(tag);
    WriteInt32(static_cast<int32_t>(value.size()));
    out_ += value;
  }

  template <class Int>
  void WriteIntField(uint8_t tag, Int value) {
    std::string bytes;
    for (size_t i = 0; i < sizeof(Int); ++i)
      bytes += static_cast<char>(static_cast<uint64_t>(value) >> (8 * i));
    WriteField(tag, bytes);
  }

  // The text in code page 932 with its terminating NUL.
  void WriteTextField(uint8_t tag, std::string_view text) {
    std::string value = Utf8ToCp932(text);
    value += '\0';
    WriteField(tag, value);
  }

  void WriteWatchItems(const CItemNode& node) {
    std::string bytes;
    for (int32_t i = 0; i < node.watchItemCount; ++i) {
      const WatchItem& item = node.watchItems[i];
      bytes += static_cast<char>(item.enabled);
      bytes += static_cast<char>(item.port & 0xFF);
      bytes += static_cast<char>(item.port >> 8);
    }
    WriteField(tag::kWatchItems, bytes);
  }

  std::string Take() { return std::move(out_); }

 private:
  void WriteLittleEndian(uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out_ += static_cast<char>(value >> (8 * i));
  }
  std::string out_;
};

void WriteNode(FieldWriter& w, const CItemNode& n) {
  w.WriteInt32(tag::kNodeFieldCount);
  w.WriteIntField(tag::kNodeType, static_cast<int32_t>(n.nodeType));
  w.WriteTextField(tag::kIpAddress, n.ipAddress);
  w.WriteTextField(tag::kMacAddress, n.macAddress);
  w.WriteTextField(tag::kComputerName, n.computerName);
  w.WriteTextField(tag::kWorkgroup, n.workgroup);
  w.WriteTextField(tag::kMemo, n.memo);
  w.WriteTextField(tag::kRemoteCommand, n.remoteCommand);
  w.WriteIntField(tag::kDhcpAssigned, n.dhcpAssigned);
  w.WriteIntField(tag::kWatchEnabled, n.watchEnabled);
  w.WriteIntField(tag::kArpItemChecked, n.arpItemChecked);
  w.WriteIntField(tag::kSpareFlag, n.spareFlag);
  w.WriteWatchItems(n);
  w.WriteTextField(tag::kHostName, n.hostName);
  w.WriteIntField(tag::kLastReply, n.lastArpReply);
  w.WriteTextField(tag::kIpv6Addresses, JoinIpv6(n.ipv6Addresses));
}

void WriteSegment(FieldWriter& w, const CItemIpSegment& s) {
  w.WriteInt32(tag::kSegmentFieldCount);
  w.WriteIntField(tag::kSequence, s.sequence);
  w.WriteTextField(tag::kNetworkAddress, s.networkAddress);
  w.WriteTextField(tag::kNetmask, s.netmask);
}

void WriteService(FieldWriter& w, const CItemPScan& s) {
  w.WriteInt32(tag::kServiceFieldCount);
  w.WriteIntField(tag::kPort, s.port);
  w.WriteIntField(tag::kScanEnabled, s.scanEnabled);
  w.WriteTextField(tag::kServiceName, s.serviceName);
  w.WriteTextField(tag::kDescription, s.description);
}

// An empty container is written too (count 0), so that removed records stay removed.
template <class T, class Write>
std::string Encode(const std::vector<T*>& records, Write write) {
  FieldWriter w;
  w.WriteInt32(static_cast<int32_t>(records.size()));
  for (const T* r : records) write(w, *r);
  return w.Take();
}

}  // namespace

std::string EncodeNodeFile(const std::vector<CItemNode*>& nodes) {
  return Encode(nodes, WriteNode);
}

std::string EncodeSegmentFile(const std::vector<CItemIpSegment*>& segments) {
  return Encode(segments, WriteSegment);
}

std::string EncodeServiceFile(const std::vector<CItemPScan*>& services) {
  return Encode(services, WriteService);
}

int32_t SaveFileAtomically(const std::string& path, std::string_view bytes) {
  QSaveFile file(QString::fromStdString(path));
  auto failed = [&path](const std::string& reason) {
    return RecordResult(rc::ProfileWriteFailed, path + ": " + reason);
  };
  if (!file.open(QIODevice::WriteOnly)) return failed(file.errorString().toStdString());
  // QSaveFile gives the new file the old one's mode; an older version's 0644 is not kept.
  if (::fchmod(file.handle(), kPrivateFileMode) != 0)
    return failed(std::system_category().message(errno));
  bool written = file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                     static_cast<qint64>(bytes.size()) &&
                 file.commit();
  return written ? rc::Ok : failed(file.errorString().toStdString());
}

}  // namespace hw
