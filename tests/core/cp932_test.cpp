#include "core/cp932.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

TEST(CopyText, CutsAtFieldSizeMinusOne) {
  char field[20];
  CopyText(field, std::string(40, 'x'));
  EXPECT_EQ(FieldText(field), std::string(19, 'x'));
  EXPECT_EQ(field[19], 0);
}

TEST(CopyText, NeverSplitsADoubleByteCharacter) {
  std::string sjis = Utf8ToCp932("経理部のプリンター");  // nine double-byte characters
  ASSERT_EQ(sjis.size(), 18u);
  char field[20];
  CopyText(field, "a" + sjis);  // 19 bytes fit exactly
  EXPECT_EQ(FieldText(field).size(), 19u);
  CopyText(field, "ab" + sjis);  // the ninth character would straddle the end
  EXPECT_EQ(FieldText(field), "ab" + sjis.substr(0, 16));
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
