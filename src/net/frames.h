#pragma once
// Ethernet II frames carrying ARP: the one request the system sends and the parse buffer
// that recognises replies among captured frames.
#include <array>
#include <cstddef>
#include <cstdint>

namespace hw {

inline constexpr size_t kEtherHeaderLength = 14;
inline constexpr size_t kArpFrameLength = 42;
inline constexpr size_t kMaxFrameLength = 2048;
inline constexpr uint16_t kEtherTypeArp = 0x0806;

using MacBytes = std::array<uint8_t, 6>;
using Ipv4Bytes = std::array<uint8_t, 4>;  // network byte order
using ArpFrame = std::array<uint8_t, kArpFrameLength>;

// A broadcast "who has target" request from the given adapter; exactly 42 bytes, unpadded.
ArpFrame BuildArpRequest(const MacBytes& sourceMac, const Ipv4Bytes& sender,
                         const Ipv4Bytes& target);

// View onto the 14-byte Ethernet header at the start of a packet's buffer.
class CEtherHeader {
 public:
  virtual ~CEtherHeader() = default;
  void Point(const uint8_t* bytes) { bytes_ = bytes; }
  bool Valid() const { return bytes_ != nullptr; }
  const uint8_t* Destination() const { return bytes_; }
  const uint8_t* Source() const { return bytes_ + 6; }
  uint16_t EtherType() const;

 private:
  const uint8_t* bytes_ = nullptr;
};

// View onto the 28-byte ARP body at frame offset 14; set only by a successful ARP parse.
class CArpPacket {
 public:
  virtual ~CArpPacket() = default;
  void Point(const uint8_t* bytes) { bytes_ = bytes; }
  bool Valid() const { return bytes_ != nullptr; }
  uint16_t HardwareType() const;
  uint16_t ProtocolType() const;
  uint8_t HardwareLength() const { return bytes_[4]; }
  uint8_t ProtocolLength() const { return bytes_[5]; }
  uint16_t Operation() const;
  const uint8_t* SenderMac() const { return bytes_ + 8; }
  const uint8_t* SenderAddress() const { return bytes_ + 14; }
  const uint8_t* TargetMac() const { return bytes_ + 18; }
  const uint8_t* TargetAddress() const { return bytes_ + 24; }

 private:
  const uint8_t* bytes_ = nullptr;
};

// The parse buffer of one reply processor, reused for every frame; allocates nothing.
class CPacket {
 public:
  CPacket() = default;
  virtual ~CPacket() = default;
  // The views point into this object's own buffer, so a copy would point into the original.
  CPacket(const CPacket&) = delete;
  CPacket& operator=(const CPacket&) = delete;

  // 0 when the frame was taken as ARP; -1 when it is not of interest (no bytes, shorter than
  // the Ethernet header, not ARP, ARP shorter than 42 bytes); rc::FrameTooLong, recorded, when
  // it is longer than the buffer, which then keeps the previous frame.
  int32_t Parse(const uint8_t* data, size_t length);

  const uint8_t* Frame() const { return buffer_.data(); }
  int32_t Length() const { return length_; }
  const CEtherHeader& Ether() const { return ether_; }
  const CArpPacket& Arp() const { return arp_; }

 private:
  std::array<uint8_t, kMaxFrameLength> buffer_{};
  int32_t length_ = 0;
  CEtherHeader ether_;
  CArpPacket arp_;
};

// Who answered an ARP reply.
struct ArpSender {
  Ipv4Bytes address{};
  MacBytes mac{};
};

// After Parse returned 0: true for an Ethernet/IPv4 ARP reply (operation 2), with the sender's
// address and MAC. Nothing else is checked: replies to other hosts' requests count too.
bool IsArpReply(const CPacket& packet, ArpSender& sender);

// After Parse returned 0: true for an Ethernet/IPv4 ARP request or reply, with its sender.
bool IsArpSender(const CPacket& packet, ArpSender& sender);

}  // namespace hw
