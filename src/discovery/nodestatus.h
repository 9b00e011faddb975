#pragma once
// The NetBIOS node-status exchange: the 50-byte request sent to UDP 137 and the reading of
// the answer's name entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hw {

inline constexpr uint16_t kNetbiosNamePort = 137;
inline constexpr size_t kNodeStatusRequestLength = 50;
inline constexpr size_t kNameEntryLength = 18;

using NodeStatusRequest = std::array<uint8_t, kNodeStatusRequestLength>;
using NameEntry = std::array<uint8_t, kNameEntryLength>;

// The wildcard node-status query; the same bytes for every node.
NodeStatusRequest BuildNodeStatusRequest();

// The name entries of a node-status answer, in order. Empty unless the datagram is longer
// than 74 bytes, has the response bit set, no question and exactly one answer; entries the
// datagram does not hold in full are left out.
std::vector<NameEntry> ParseNodeStatusAnswer(const uint8_t* data, size_t length);

// Suffix (name type) and group bit of an entry.
inline uint8_t EntrySuffix(const NameEntry& entry) { return entry[15]; }
inline bool EntryIsGroup(const NameEntry& entry) { return (entry[16] & 0x80) != 0; }

// The entry's name as text: its code page 932 bytes up to the first blank (or NUL), at most
// 15 bytes, never ending in half a double-byte character.
std::string EntryName(const NameEntry& entry);

}  // namespace hw
