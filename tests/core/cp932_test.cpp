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

}  // namespace
}  // namespace hw
