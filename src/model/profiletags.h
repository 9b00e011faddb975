#pragma once
// Field tags and field counts of the profile files.
#include <cstdint>

namespace hw::tag {

// Tag 10 is never written. The host name, the last reply time and then the IPv6 addresses came
// last, so readers that skip unknown tags load newer files unchanged, and older files load with
// them empty.
inline constexpr int32_t kNodeFieldCount = 15;
inline constexpr uint8_t kNodeType = 1;
inline constexpr uint8_t kIpAddress = 2;
inline constexpr uint8_t kMacAddress = 3;
inline constexpr uint8_t kComputerName = 4;
inline constexpr uint8_t kWorkgroup = 5;
inline constexpr uint8_t kMemo = 6;
inline constexpr uint8_t kRemoteCommand = 7;
inline constexpr uint8_t kDhcpAssigned = 8;
inline constexpr uint8_t kWatchEnabled = 9;
inline constexpr uint8_t kArpItemChecked = 11;
inline constexpr uint8_t kSpareFlag = 12;
inline constexpr uint8_t kWatchItems = 13;
inline constexpr int32_t kWatchItemBytes = 3;  // enabled uint8, port uint16
inline constexpr uint8_t kHostName = 14;
inline constexpr uint8_t kLastReply = 15;  // int64, seconds since 1970-01-01 UTC; 0 never
inline constexpr uint8_t kIpv6Addresses = 16;  // ASCII, separated by a space, NUL-terminated

inline constexpr int32_t kSegmentFieldCount = 3;
inline constexpr uint8_t kSequence = 0xFF;
inline constexpr uint8_t kNetworkAddress = 0x80;
inline constexpr uint8_t kNetmask = 0x81;

inline constexpr int32_t kServiceFieldCount = 4;
inline constexpr uint8_t kPort = 0x90;
inline constexpr uint8_t kScanEnabled = 0x91;
inline constexpr uint8_t kServiceName = 0x92;
inline constexpr uint8_t kDescription = 0x93;

}  // namespace hw::tag
