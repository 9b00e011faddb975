#include "discovery/nodestatus.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/cp932.h"

namespace hw {
namespace {

constexpr size_t kMinAnswerLength = 75;  // shorter answers cannot hold the name count
constexpr size_t kNameCountOffset = 56;
constexpr size_t kFirstEntryOffset = 57;
constexpr size_t kNameLength = 15;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

}  // namespace

NodeStatusRequest BuildNodeStatusRequest() {
  NodeStatusRequest r{};
  r[1] = 0x01;  // transaction id
  r[5] = 0x01;  // one question
  r[12] = 0x20;
  // First-level encoding of "*" and 15 zero bytes: each nibble plus 'A'.
  r[13] = 'C';
  r[14] = 'K';
  std::fill(r.begin() + 15, r.begin() + 45, uint8_t('A'));
  r[47] = 0x21;  // NBSTAT
  r[49] = 0x01;  // IN
  return r;
}

std::vector<NameEntry> ParseNodeStatusAnswer(const uint8_t* data, size_t length) {
  std::vector<NameEntry> entries;
  if (!data || length < kMinAnswerLength) return entries;
  bool response = (Word(data + 2) & 0x8000) != 0;
  if (!response || Word(data + 4) != 0 || Word(data + 6) != 1) return entries;
  size_t announced = data[kNameCountOffset];
  size_t held = (length - kFirstEntryOffset) / kNameEntryLength;
  size_t count = std::min(announced, held);
  entries.resize(count);
  for (size_t i = 0; i < count; ++i)
    std::memcpy(entries[i].data(), data + kFirstEntryOffset + i * kNameEntryLength,
                kNameEntryLength);
  return entries;
}

std::string EntryName(const NameEntry& entry) {
  std::string_view name(reinterpret_cast<const char*>(entry.data()), kNameLength);
  // Trail bytes of code page 932 are never below 0x40, so a blank or NUL always ends a name.
  name = name.substr(0, name.find_first_of(std::string_view(" \0", 2)));
  return Cp932ToText(name.substr(0, Cp932PrefixLength(name, kNameLength)));
}

}  // namespace hw
