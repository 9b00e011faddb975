#include "discovery/nodestatus.h"

#include <gtest/gtest.h>

#include "answerbuilder.h"
#include "core/cp932.h"

namespace hw {
namespace {

using test::AnswerSpec;
using test::BuildAnswer;
using test::NameSpec;

std::vector<uint8_t> FromHex(const std::string& hex) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

TEST(NodeStatusRequest, IsTheWildcardNbstatQuery) {
  // Transaction 1, one question, "*" first-level encoded, type NBSTAT, class IN.
  std::vector<uint8_t> expected = FromHex(
      "0001000000010000000000002043"
      "4b41414141414141414141414141414141414141414141414141414141414100"
      "00210001");
  NodeStatusRequest request = BuildNodeStatusRequest();
  ASSERT_EQ(expected.size(), request.size());
  EXPECT_EQ(std::vector<uint8_t>(request.begin(), request.end()), expected);
}

struct ParseCase {
  const char* what;
  std::vector<uint8_t> datagram;
  size_t entries;
};

std::vector<uint8_t> Cut(std::vector<uint8_t> d, size_t length) {
  d.resize(length);
  return d;
}

class AnswerParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(AnswerParsing, TakesOnlyWellFormedAnswersAndWholeEntries) {
  const ParseCase& c = GetParam();
  std::vector<NameEntry> entries = ParseNodeStatusAnswer(c.datagram.data(), c.datagram.size());
  EXPECT_EQ(entries.size(), c.entries) << c.what;
  for (size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(0, std::memcmp(entries[i].data(), c.datagram.data() + 57 + 18 * i, 18)) << c.what;
}

const std::vector<NameSpec> kOne = {{"NODE1"}};
const std::vector<NameSpec> kThree = {{"NODE1"}, {"WORKGROUP", 0x00, true}, {"NODE1", 0x20}};

INSTANTIATE_TEST_SUITE_P(
    Datagrams, AnswerParsing,
    ::testing::Values(
        ParseCase{"75 bytes, one entry", BuildAnswer({.names = kOne}), 1},
        ParseCase{"74 bytes is too short", Cut(BuildAnswer({.names = kOne}), 74), 0},
        ParseCase{"three entries and statistics",
                  BuildAnswer({.names = kThree, .statisticsLength = 46}), 3},
        ParseCase{"response bit clear", BuildAnswer({.names = kOne, .flags = 0x0400}), 0},
        ParseCase{"a question count", BuildAnswer({.names = kOne, .questions = 1}), 0},
        ParseCase{"answer count 2", BuildAnswer({.names = kOne, .answers = 2}), 0},
        ParseCase{"answer count 0", BuildAnswer({.names = kOne, .answers = 0}), 0},
        ParseCase{"announces more than it holds",
                  BuildAnswer({.names = kThree, .announced = 200}), 3},
        ParseCase{"last entry cut short", Cut(BuildAnswer({.names = kThree}), 57 + 18 * 3 - 1), 2},
        ParseCase{"announces fewer than it holds", BuildAnswer({.names = kThree, .announced = 1}), 1},
        ParseCase{"no names", BuildAnswer({.names = {}, .statisticsLength = 46}), 0},
        ParseCase{"empty", {}, 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(AnswerParsing, NullDataIsNoAnswer) { EXPECT_TRUE(ParseNodeStatusAnswer(nullptr, 500).empty()); }

NameEntry Entry(const std::string& fifteen, uint8_t suffix = 0, uint8_t flags = 0) {
  NameEntry e{};
  std::memcpy(e.data(), fifteen.data(), 15);
  e[15] = suffix;
  e[16] = flags;
  return e;
}

struct NameCase {
  const char* what;
  std::string raw;    // exactly 15 bytes
  std::string shown;  // the name on one line
  std::string bytes;  // what a profile keeps of it
};

class EntryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(EntryNames, CutAtBlankAndNeverHalfACharacter) {
  const NameCase& c = GetParam();
  ASSERT_EQ(c.raw.size(), 15u) << c.what;
  const std::string name = EntryName(Entry(c.raw));
  EXPECT_EQ(PrintableLine(name), c.shown) << c.what;
  EXPECT_EQ(Utf8ToCp932(name), c.bytes) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Names, EntryNames,
    ::testing::Values(
        NameCase{"padded", "NODE1          ", "NODE1", "NODE1"},
        NameCase{"fifteen characters", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
        NameCase{"inner blank", "MY PC          ", "MY", "MY"},
        NameCase{"leading blank", " HIDDEN        ", "", ""},
        NameCase{"inner NUL", std::string("AB\0CD          ", 15), "AB", "AB"},
        NameCase{"double-byte name", "\x83\x65\x83\x58\x83\x67         ", "テスト", "\x83\x65\x83\x58\x83\x67"},
        NameCase{"lead byte last", "ABCDEFGHIJKLMN\x83", "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN"},
        NameCase{"double-byte across the end", "ABCDEFGHIJKLM\x83\x65", "ABCDEFGHIJKLMテ", "ABCDEFGHIJKLM\x83\x65"},
        NameCase{"duplicate code", "PC\xED\x40           ", "PC纊", "PC\xED\x40"},
        NameCase{"no character", "PC\x80\xFF\x85\x40         ", "PC??" "?@", "PC\x80\xFF\x85\x40"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(EntryNames, ControlBytesNeverReachTheScreenRaw) {
  std::string name = EntryName(Entry(std::string("\x1b[2J\x07" "EVIL\x7f     ", 15)));
  std::string shown = PrintableLine(name);
  for (char c : shown) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << shown;
}

TEST(EntryFields, SuffixAndGroupBit) {
  EXPECT_EQ(EntrySuffix(Entry("NODE1          ", 0x20)), 0x20);
  EXPECT_TRUE(EntryIsGroup(Entry("WORKGROUP      ", 0, 0x84)));
  EXPECT_FALSE(EntryIsGroup(Entry("NODE1          ", 0, 0x04)));
}

}  // namespace
}  // namespace hw
