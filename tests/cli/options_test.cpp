#include "options.h"

#include <gtest/gtest.h>

namespace hw::cli {
namespace {

const std::vector<AllowedOption> kScan = {{"--iface", "NAME"}, {"--save", ""}, {"--count", "N"}};

TEST(ParseOptions, AcceptsOnlyWhatTheCommandAllows) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  } cases[] = {
      {{}, ""},
      {{"--save", "--iface", "eth0"}, ""},
      {{"--iface=eth0"}, ""},
      {{"--iface", "--save"}, ""},  // a value is the next argument, whatever it looks like
      {{"--bogus"}, "unknown option --bogus"},
      {{"-s"}, "unknown option -s"},
      {{"--bogus=1"}, "unknown option --bogus"},
      {{"extra"}, "unexpected argument \"extra\""},
      {{"--save", "extra"}, "unexpected argument \"extra\""},
      {{"-"}, "unexpected argument \"-\""},
      {{"--iface"}, "--iface needs a value (NAME)"},
      {{"--save=yes"}, "--save takes no value"},
      {{"--save", "--save"}, "--save given twice"},
      {{"--iface", "a", "--iface=b"}, "--iface given twice"},
  };
  for (const Case& c : cases) {
    ParsedOptions parsed;
    std::optional<std::string> error = ParseOptions(c.args, kScan, parsed);
    EXPECT_EQ(error.value_or(""), c.error) << ::testing::PrintToString(c.args);
  }
}

TEST(ParseOptions, GivesTheValuesFound) {
  ParsedOptions parsed;
  ASSERT_FALSE(ParseOptions({"--iface", "--save", "--count=3"}, kScan, parsed));
  EXPECT_EQ(parsed.Value("--iface"), "--save");
  EXPECT_FALSE(parsed.Has("--save"));
  EXPECT_EQ(parsed.Value("--count"), "3");
  EXPECT_EQ(parsed.Value("--absent", "fallback"), "fallback");
}

TEST(ParseOptions, LeadingOptionsStopAtTheFirstOperand) {
  ParsedOptions parsed;
  std::vector<std::string> operands = {"stale"};
  ASSERT_FALSE(ParseOptions({"--iface", "x", "nodes", "--bogus", "y"}, kScan, parsed, &operands));
  EXPECT_EQ(parsed.Value("--iface"), "x");
  EXPECT_EQ(operands, (std::vector<std::string>{"nodes", "--bogus", "y"}));
  ASSERT_FALSE(ParseOptions({"--save"}, kScan, parsed = {}, &operands));
  EXPECT_TRUE(operands.empty());
  EXPECT_EQ(ParseOptions({"--bogus", "nodes"}, kScan, parsed = {}, &operands).value_or(""),
            "unknown option --bogus");
}

TEST(ParsedOptions, NumbersOutsideTheRangeNameTheRange) {
  struct Case {
    const char* text;  // null: not given
    std::optional<long> value;
  } cases[] = {{nullptr, 10}, {"1", 1},      {"65535", 65535}, {"0", std::nullopt},
               {"65536", std::nullopt}, {"-1", std::nullopt}, {"", std::nullopt},
               {"12abc", std::nullopt}, {" 5", std::nullopt}, {"+5", std::nullopt},
               {"99999999999999999999", std::nullopt}};
  for (const Case& c : cases) {
    ParsedOptions parsed;
    if (c.text) parsed.Set("--count", c.text);
    std::string error;
    EXPECT_EQ(parsed.Number("--count", 1, 65535, 10, error), c.value) << (c.text ? c.text : "-");
    if (c.value) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_EQ(error, "--count must be a whole number from 1 to 65535 (not \"" +
                           std::string(c.text) + "\")");
    }
  }
}

TEST(OptionSynopsis, ListsEachOptionWithItsValueName) {
  EXPECT_EQ(OptionSynopsis(kScan), "[--iface NAME] [--save] [--count N]");
  EXPECT_EQ(OptionSynopsis({}), "");
}

}  // namespace
}  // namespace hw::cli
