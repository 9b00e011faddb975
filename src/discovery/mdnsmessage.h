#pragma once
// The multicast DNS exchange that names nodes: PTR questions for their reverse names
// (D.C.B.A.in-addr.arpa) asking for unicast answers, many to a message, and the reading of the
// PTR records of an answer. The record's name says which address it names; the query takes it
// only from that address itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hw {

inline constexpr uint16_t kMdnsPort = 5353;
inline constexpr const char* kMdnsGroup = "224.0.0.251";
// The most a query message holds, so that it leaves in one frame even over a tunnel.
inline constexpr size_t kMdnsQueryMax = 1440;

// The questions for the dotted addresses, in their order, packed into as few messages of at
// most kMdnsQueryMax bytes as they fill; each name after the first in a message points at the
// longest ending it shares with the names before it. Texts that are no dotted address are left
// out; none when none is left.
std::vector<std::vector<uint8_t>> BuildReverseQueries(const std::vector<std::string>& addresses);

struct ReverseRecord {
  std::string address;  // dotted text, from the record's name
  std::string name;     // the host name as sent (UTF-8 in multicast DNS), without the final dot
};

// The PTR records of reverse names in every section of a response (QR set, opcode and result
// code 0), in order; records with a time to live of 0 (goodbyes) are left out. Names are read
// with compression pointers that must point before themselves, at most 253 characters, and
// labels without dots or control characters; reading stops at the first record the datagram
// does not hold in full.
std::vector<ReverseRecord> ParseReverseAnswer(const uint8_t* data, size_t length);

}  // namespace hw
