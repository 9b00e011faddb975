#pragma once
// Code page 932 (Shift-JIS) texts as records keep them, and their conversion at the UI and
// console boundary.
#include <cstddef>
#include <string>
#include <string_view>

namespace hw {

// True for a byte that starts a double-byte character.
constexpr bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The longest prefix of text, at most max bytes, that does not split a double-byte character.
size_t Cp932PrefixLength(std::string_view text, size_t max);

// Copies text into a fixed field of size bytes: at most size-1 bytes, never half a character,
// the rest of the field zero-filled.
void CopyText(char* field, size_t size, std::string_view text);

template <size_t N>
void CopyText(char (&field)[N], std::string_view text) {
  CopyText(field, N, text);
}

// The text up to the first NUL of a fixed field.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return std::string_view(field, n);
}

// Conversions; bytes that do not convert become '?'. Cp932ToUtf8 makes every control
// character '?' too, so that text from the wire never reaches a terminal or a one-line cell
// raw; Cp932ToUtf8MultiLine keeps tab, CR and LF for multi-line boxes and escaped output.
// Both are cheap enough to run for every painted cell.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Cp932ToUtf8MultiLine(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);

// The first character of UTF-8 text (its bytes) that code page 932 cannot hold; empty when
// all of it converts. A byte that is no UTF-8 counts as such a character.
std::string_view FirstNonCp932Char(std::string_view utf8);

}  // namespace hw
