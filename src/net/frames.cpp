#include "net/frames.h"

#include <algorithm>
#include <cstring>

#include "core/result.h"

namespace hw {
namespace {

uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

uint8_t* PutBe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
  return p + 2;
}

template <size_t N>
uint8_t* Put(uint8_t* p, const std::array<uint8_t, N>& bytes) {
  return std::copy(bytes.begin(), bytes.end(), p);
}

constexpr uint16_t kHardwareEthernet = 1;
constexpr uint16_t kProtocolIpv4 = 0x0800;
constexpr uint16_t kOpRequest = 1;
constexpr uint16_t kOpReply = 2;

}  // namespace

ArpFrame BuildArpRequest(const MacBytes& sourceMac, const Ipv4Bytes& sender,
                         const Ipv4Bytes& target) {
  ArpFrame f{};
  uint8_t* p = f.data();
  p = Put(p, MacBytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
  p = Put(p, sourceMac);
  p = PutBe16(p, kEtherTypeArp);
  p = PutBe16(p, kHardwareEthernet);
  p = PutBe16(p, kProtocolIpv4);
  *p++ = 6;
  *p++ = 4;
  p = PutBe16(p, kOpRequest);
  p = Put(p, sourceMac);
  p = Put(p, sender);
  p = Put(p, MacBytes{});
  Put(p, target);
  return f;
}

uint16_t CEtherHeader::EtherType() const { return Be16(bytes_ + 12); }
uint16_t CArpPacket::HardwareType() const { return Be16(bytes_); }
uint16_t CArpPacket::ProtocolType() const { return Be16(bytes_ + 2); }
uint16_t CArpPacket::Operation() const { return Be16(bytes_ + 6); }

int32_t CPacket::Parse(const uint8_t* data, size_t length) {
  if (!data || length < kEtherHeaderLength) return -1;
  if (length > kMaxFrameLength) return RecordResult(rc::FrameTooLong);
  std::memcpy(buffer_.data(), data, length);
  length_ = static_cast<int32_t>(length);
  ether_.Point(buffer_.data());
  arp_.Point(nullptr);
  if (ether_.EtherType() != kEtherTypeArp || length < kArpFrameLength) return -1;
  arp_.Point(buffer_.data() + kEtherHeaderLength);
  return 0;
}

bool IsArpSender(const CPacket& packet, ArpSender& sender) {
  const CArpPacket& arp = packet.Arp();
  if (!packet.Ether().Valid() || !arp.Valid()) return false;
  if (packet.Ether().EtherType() != kEtherTypeArp ||
      (arp.Operation() != kOpRequest && arp.Operation() != kOpReply) ||
      arp.HardwareType() != kHardwareEthernet || arp.ProtocolType() != kProtocolIpv4 ||
      arp.HardwareLength() != 6 || arp.ProtocolLength() != 4)
    return false;
  std::copy_n(arp.SenderAddress(), 4, sender.address.begin());
  std::copy_n(arp.SenderMac(), 6, sender.mac.begin());
  return true;
}

bool IsArpReply(const CPacket& packet, ArpSender& sender) {
  return IsArpSender(packet, sender) && packet.Arp().Operation() == kOpReply;
}

}  // namespace hw
