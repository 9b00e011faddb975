#pragma once
// Code page 932 (Shift-JIS) at the program's edges. Records keep their texts as UTF-8; the
// profile files, NetBIOS names and the byte limits of the fields are code page 932.
//
// Cp932ToText is lossless: the bytes Utf8ToCp932 writes for its text are the bytes it read.
// A byte that is no code page 932 character, and a character's duplicate code (the NEC and
// IBM extensions hold some characters twice), are kept as a code point U+F0000 + the byte or
// the code, which the display functions show as '?' or as the character.
#include <cstddef>
#include <string>
#include <string_view>

namespace hw {

// True for a byte that starts a double-byte character.
constexpr bool IsCp932LeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The longest prefix of code page 932 bytes, at most max bytes, that does not split a
// double-byte character.
size_t Cp932PrefixLength(std::string_view cp932, size_t max);

// Code page 932 bytes as UTF-8 text, losslessly.
std::string Cp932ToText(std::string_view cp932);

// UTF-8 as code page 932; a character code page 932 cannot hold becomes '?'.
std::string Utf8ToCp932(std::string_view utf8);

// The text's length in code page 932 bytes (a character it cannot hold counts as its '?').
size_t Cp932Length(std::string_view utf8);

// The longest prefix of UTF-8 text whose code page 932 length is at most max bytes.
std::string_view CutToCp932Length(std::string_view utf8, size_t max);

// Text for one line of a cell or a terminal: every control character, and every byte that
// was no character, becomes '?'. PrintableLines keeps tab, CR and LF for multi-line boxes
// and escaped output. Both are cheap enough to run for every painted cell.
std::string PrintableLine(std::string_view utf8);
std::string PrintableLines(std::string_view utf8);

// Bytes from elsewhere (the wire, a service) straight to display text.
inline std::string Cp932ToUtf8(std::string_view cp932) { return PrintableLine(Cp932ToText(cp932)); }
inline std::string Cp932ToUtf8MultiLine(std::string_view cp932) { return PrintableLines(Cp932ToText(cp932)); }

// The first character of UTF-8 text (its bytes) that code page 932 cannot hold; empty when
// all of it converts. A byte that is no UTF-8 counts as such a character, and so does a
// kept byte or duplicate code: typed text never holds one.
std::string_view FirstNonCp932Char(std::string_view utf8);

}  // namespace hw
