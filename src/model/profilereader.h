#pragma once
// Reading the three profile files: a record count, then per record a field count and tagged
// fields (tag, little-endian int32 length, value). Parsing works on the bytes of a whole file
// and stops at the first record the file cuts short, keeping the records before it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

namespace hw {

template <class T>
struct ParsedFile {
  std::vector<std::unique_ptr<T>> records;
  bool damaged = false;  // the file ended inside a record or held a negative count or length
};

ParsedFile<CItemNode> ParseNodeFile(std::string_view bytes);
ParsedFile<CItemIpSegment> ParseSegmentFile(std::string_view bytes);
ParsedFile<CItemPScan> ParseServiceFile(std::string_view bytes);

// The whole file, or none when it cannot be opened. Only the bytes the file holds are read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace hw
