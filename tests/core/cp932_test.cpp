#include "core/cp932.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

// Cuts of UTF-8 text to a length in code page 932 bytes end at a whole character.
TEST(Cp932, CutsTextAtItsLengthInCodePage932) {
  struct Case {
    std::string text;
    size_t max;
    std::string kept;
  };
  const Case cases[] = {
      {std::string(40, 'x'), 19, std::string(19, 'x')},
      {"a経理部のプリンター", 19, "a経理部のプリンター"},  // nine double-byte characters fit exactly
      {"ab経理部のプリンター", 19, "ab経理部のプリンタ"},  // the ninth would straddle the end
      {"ﾃｽﾄ経理", 4, "ﾃｽﾄ"},                                // half-width katakana are one byte each
      {"", 5, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutToCp932Length(c.text, c.max), c.kept) << c.text;
    EXPECT_LE(Cp932Length(CutToCp932Length(c.text, c.max)), c.max) << c.text;
  }
  EXPECT_EQ(Cp932Length("ab経理ﾃ"), 7u);
}

// Any bytes come back from their text as they were; typed text takes the preferred codes.
TEST(Cp932, BytesRoundTripThroughTheirText) {
  const std::string samples[] = {
      "plain ASCII \\ ~",
      "\x8c\x6f\x97\x9d\xC3\xBD\xC4",                 // 経理ﾃｽﾄ
      "\xED\x40\x87\x9A\xFA\x4A\xEE\xEF\xFA\x54",  // duplicate codes
      "\x80\xA0\xFD\xFE\xFF",                          // no character
      "\x81\x0A\x85\x40\x83",                          // lead bytes before no trail byte
      std::string("nul\0inside", 10),
  };
  for (const std::string& bytes : samples) EXPECT_EQ(Utf8ToCp932(Cp932ToText(bytes)), bytes) << bytes;
  EXPECT_EQ(Cp932ToText("\xED\x40\xFA\x5C").substr(4), "纊") << "the duplicate is kept, the preferred code is the character";
  EXPECT_EQ(PrintableLine(Cp932ToText("\xED\x40\xFA\x5C")), "纊纊");
  EXPECT_EQ(Utf8ToCp932("纊"), "\xFA\x5C");
  // Code points of that range that no bytes were read as (U+F0000, U+F0041) are plain text.
  EXPECT_EQ(Utf8ToCp932("\xF3\xB0\x80\x80\xF3\xB0\x81\x81").find_first_not_of('?'), std::string::npos);
  EXPECT_EQ(PrintableLine("\xF3\xB0\x81\x81"), "\xF3\xB0\x81\x81");
  // What a dialog refuses: no code page 932, not UTF-8, or a kept byte typed in.
  EXPECT_EQ(FirstNonCp932Char("ok 経理 \xF0\x9F\x98\x80 rest"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(FirstNonCp932Char("bad \xFF"), "\xFF");
  EXPECT_EQ(FirstNonCp932Char(Cp932ToText("a\x80")), Cp932ToText("\x80"));
  EXPECT_EQ(FirstNonCp932Char("経理ﾃｽﾄ"), "");
}

TEST(Cp932, ConvertsBothWaysAndMasksControls) {
  EXPECT_EQ(Cp932ToUtf8(Utf8ToCp932("ﾉｰﾄﾞ 経理")), "ﾉｰﾄﾞ 経理");
  EXPECT_EQ(Cp932ToUtf8(std::string("A\x1b[2JB", 6)), "A?[2JB");
  EXPECT_EQ(Cp932ToUtf8("\x81"), "?");  // a lone lead byte
}

// One-line cells mask every control; multi-line boxes keep the line controls and tab only.
TEST(Cp932, MultiLineTextKeepsTabAndLineBreaks) {
  struct Case {
    std::string cp932, oneLine, multiLine;
  };
  const Case cases[] = {
      {"2F\tprinter\r\nrack 4", "2F?printer??rack 4", "2F\tprinter\r\nrack 4"},
      {"220 ready\n", "220 ready?", "220 ready\n"},
      {"\x8c\x6f\x97\x9d\t\x95\x94\n", "経理?部?", "経理\t部\n"},
      {std::string("bell\x07 esc\x1b del\x7f nul\0!", 21), "bell? esc? del? nul?!", "bell? esc? del? nul?!"},
      {"\x81\n", "??", "?\n"},  // a lead byte before a line break does not swallow it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.oneLine) << c.oneLine;
    EXPECT_EQ(Cp932ToUtf8MultiLine(c.cp932), c.multiLine) << c.oneLine;
  }
  // What a multi-line box shows converts back to the stored bytes.
  for (const std::string stored : {"a\tb\r\nc", "\x8c\x6f\x97\x9d\r\n\x95\x94\t1"})
    EXPECT_EQ(Utf8ToCp932(Cp932ToUtf8MultiLine(stored)), stored);
}

}  // namespace
}  // namespace hw
