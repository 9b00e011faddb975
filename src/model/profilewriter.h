#pragma once
// Writing the three profile files in the layout the reader expects, and replacing a file on
// disk so that a failed write never leaves it half written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace hw {

std::string EncodeNodeFile(const std::vector<CItemNode*>& nodes);
std::string EncodeSegmentFile(const std::vector<CItemIpSegment*>& segments);
std::string EncodeServiceFile(const std::vector<CItemPScan*>& services);

// Replaces the file with bytes atomically. 0, or rc::ProfileWriteFailed recorded with the path
// and reason.
int32_t SaveFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace hw
