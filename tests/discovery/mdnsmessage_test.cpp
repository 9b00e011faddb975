#include "discovery/mdnsmessage.h"

#include <gtest/gtest.h>

#include "mdnsbuilder.h"

namespace hw {
namespace {

using test::BuildMdnsAnswer;
using test::PtrSpec;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  return std::vector<uint8_t>(values.begin(), values.end());
}

TEST(MdnsQuery, AsksForThePtrOfTheReverseNameWithTheUnicastResponseBit) {
  std::vector<uint8_t> expected = Bytes({0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,  //
                                         1, '5', 1, '0', 2, '7', '7', 2, '1', '0',  //
                                         7, 'i', 'n', '-', 'a', 'd', 'd', 'r', 4, 'a', 'r', 'p', 'a', 0,
                                         0, 12, 0x80, 1});
  EXPECT_EQ(BuildReverseQueries({"10.77.0.5"}), std::vector<std::vector<uint8_t>>{expected});
  EXPECT_EQ(BuildReverseQueries({"255.255.255.255"}).at(0).size(), 12u + 30 + 4);
  for (const char* bad : {"", "10.77.0", "10.77.0.256", "host.local", "10.77.0.5 "})
    EXPECT_TRUE(BuildReverseQueries({bad}).empty()) << bad;
  EXPECT_EQ(BuildReverseQueries({"10.77.0.5", "host.local"}), BuildReverseQueries({"10.77.0.5"}));
}

// Each name after the first points at the longest ending already written: the segment, the
// /16, then only in-addr.arpa.
TEST(MdnsQuery, PacksSeveralQuestionsWithCompressedNames) {
  std::vector<uint8_t> expected = Bytes({0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0,  //
                                         // 12: 5.0.77.10.in-addr.arpa in full
                                         1, '5', 1, '0', 2, '7', '7', 2, '1', '0',  //
                                         7, 'i', 'n', '-', 'a', 'd', 'd', 'r', 4, 'a', 'r', 'p', 'a', 0,
                                         0, 12, 0x80, 1,
                                         // 40: 6 -> 0.77.10.in-addr.arpa at 14
                                         1, '6', 0xC0, 14, 0, 12, 0x80, 1,
                                         // 48: 9.1 -> 77.10.in-addr.arpa at 16
                                         1, '9', 1, '1', 0xC0, 16, 0, 12, 0x80, 1,
                                         // 58: 1.0.168.192 -> in-addr.arpa at 22
                                         1, '1', 1, '0', 3, '1', '6', '8', 3, '1', '9', '2', 0xC0, 22,
                                         0, 12, 0x80, 1});
  const std::vector<std::string> addresses = {"10.77.0.5", "10.77.0.6", "10.77.1.9", "192.168.0.1"};
  EXPECT_EQ(BuildReverseQueries(addresses), std::vector<std::vector<uint8_t>>{expected});
  EXPECT_EQ(test::AskedAddresses(expected.data(), expected.size()), addresses);
}

// A /16 and more: every address asked once, in order, each message as full as the next
// question allows and never over the limit.
TEST(MdnsQuery, SplitsQuestionsOverMessagesOfAtMost1440Bytes) {
  std::vector<std::string> addresses;
  for (int c = 0; c < 3; ++c)
    for (int d = 1; d < 255; ++d) addresses.push_back("10.77." + std::to_string(c) + "." + std::to_string(d));
  addresses.push_back("172.16.0.1");
  const std::vector<std::vector<uint8_t>> messages = BuildReverseQueries(addresses);
  ASSERT_GE(messages.size(), 2u);
  std::vector<std::string> asked;
  for (size_t m = 0; m < messages.size(); ++m) {
    const std::vector<uint8_t>& message = messages[m];
    EXPECT_LE(message.size(), kMdnsQueryMax) << m;
    std::vector<std::string> inMessage = test::AskedAddresses(message.data(), message.size());
    EXPECT_EQ(size_t(message[4] << 8 | message[5]), inMessage.size()) << m;
    if (m + 1 < messages.size()) {
      // With the next message's first question it would not have fitted.
      std::vector<std::string> more = inMessage;
      more.push_back(test::AskedAddresses(messages[m + 1].data(), messages[m + 1].size()).at(0));
      EXPECT_EQ(BuildReverseQueries(more).size(), 2u) << m;
    }
    asked.insert(asked.end(), inMessage.begin(), inMessage.end());
  }
  EXPECT_EQ(asked, addresses);
}

TEST(MdnsAnswer, ReadsPtrRecordsByTheirNameWithCompression) {
  std::vector<uint8_t> one = BuildMdnsAnswer({{"10.77.0.5", "labhost05.local"}});
  std::vector<ReverseRecord> records = ParseReverseAnswer(one.data(), one.size());
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].address, "10.77.0.5");
  EXPECT_EQ(records[0].name, "labhost05.local");

  // Several records, one of them without the cache-flush bit, the goodbye left out; the
  // target of the second points back at the first's "local".
  std::vector<uint8_t> many = BuildMdnsAnswer({{"10.77.0.5", "a.local"},
                                               {"10.77.0.6", "b.local", 120, 0x0001},
                                               {"10.77.0.7", "c.local", 0}});
  records = ParseReverseAnswer(many.data(), many.size());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].address, "10.77.0.6");
  EXPECT_EQ(records[1].name, "b.local");

  // A target "printer" + pointer to "local" inside the first record's data.
  std::vector<uint8_t> packed = BuildMdnsAnswer({{"10.77.0.5", "a.local"}});
  const size_t localAt = packed.size() - 7;  // 5 "local" 0 after "1 a"
  ASSERT_EQ(packed[localAt], 5);
  std::vector<uint8_t> second = Bytes({0xC0, 12, 0, 12, 0x80, 1, 0, 0, 0, 120, 0, 10,  //
                                       7, 'p', 'r', 'i', 'n', 't', 'e', 'r', 0xC0, uint8_t(localAt)});
  packed[7] = 2;  // two answers
  packed.insert(packed.end(), second.begin(), second.end());
  records = ParseReverseAnswer(packed.data(), packed.size());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].address, "10.77.0.5");
  EXPECT_EQ(records[1].name, "printer.local");
}

// A legacy unicast answer repeats the whole question section of a query with many questions;
// its records' names point at any of them, through their own pointers into the first.
TEST(MdnsAnswer, ReadsAnswersToAnyQuestionOfAManyQuestionQuery) {
  const std::vector<uint8_t> query = BuildReverseQueries({"10.77.0.5", "10.77.0.6", "10.77.1.9"}).at(0);
  const uint8_t second = 40, third = 48;  // where the second and third questions begin
  struct Case {
    const char* what;
    std::vector<uint8_t> owners;  // the pointer of each answer's name
    std::vector<std::pair<std::string, std::string>> expected;
  };
  const Case cases[] = {
      {"the second question", {second}, {{"10.77.0.6", "h6.local"}}},
      {"the third question", {third}, {{"10.77.1.9", "h9.local"}}},
      {"two of them in one response", {third, 12}, {{"10.77.1.9", "h9.local"}, {"10.77.0.5", "h5.local"}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> d = query;
    d[2] = 0x84;
    d[7] = uint8_t(c.owners.size());
    for (uint8_t owner : c.owners) {
      const std::string host = owner == second ? "h6" : owner == third ? "h9" : "h5";
      std::vector<uint8_t> record = Bytes({0xC0, owner, 0, 12, 0, 1, 0, 0, 0, 10, 0, 10,  //
                                           2, host[0], host[1], 5, 'l', 'o', 'c', 'a', 'l', 0});
      d.insert(d.end(), record.begin(), record.end());
    }
    std::vector<std::pair<std::string, std::string>> read;
    for (const ReverseRecord& r : ParseReverseAnswer(d.data(), d.size())) read.emplace_back(r.address, r.name);
    EXPECT_EQ(read, c.expected) << c.what;
  }
}

struct BadCase {
  const char* what;
  std::vector<uint8_t> datagram;
};

// A valid answer for 10.77.0.5 with one byte changed.
std::vector<uint8_t> With(size_t at, uint8_t value) {
  std::vector<uint8_t> d = BuildMdnsAnswer({{"10.77.0.5", "h.local"}});
  d.at(at) = value;
  return d;
}

TEST(MdnsAnswer, RefusesWhatIsNotASoundReverseRecord) {
  const size_t owner = BuildReverseQueries({"10.77.0.5"}).at(0).size();  // the answer's owner: a pointer
  const size_t target = owner + 12;  // the answer's data
  std::vector<uint8_t> longName = BuildMdnsAnswer({{"10.77.0.5", std::string(63, 'x') + "." +
                                                                    std::string(63, 'y') + "." +
                                                                    std::string(63, 'z') + "." +
                                                                    std::string(62, 'w')}});
  const BadCase cases[] = {
      {"query, not response", BuildMdnsAnswer({{"10.77.0.5", "h.local"}}, 0x0000)},
      {"result code set", BuildMdnsAnswer({{"10.77.0.5", "h.local"}}, 0x8403)},
      {"opcode set", BuildMdnsAnswer({{"10.77.0.5", "h.local"}}, 0x8C00)},
      {"pointer to itself", With(owner + 1, uint8_t(owner))},
      {"pointer forward", With(owner + 1, uint8_t(target))},
      {"reserved label type", With(target, 0x41)},
      {"label past the end", With(target, 60)},
      {"dot inside a label", With(target + 1, '.')},
      {"control byte in a label", With(target + 1, 0x07)},
      {"not a PTR", With(owner + 3, 1)},
      {"name over 253 characters", longName},
      {"header only", Bytes({0, 0, 0x84, 0, 0, 0, 0, 1, 0, 0, 0, 0})},
  };
  for (const BadCase& c : cases) {
    EXPECT_TRUE(ParseReverseAnswer(c.datagram.data(), c.datagram.size()).empty()) << c.what;
  }
  for (const char* address : {"10.77.0.256", "10.77.0.05", "10.77.x.5"}) {
    std::vector<uint8_t> d = BuildMdnsAnswer({{address, "h.local"}});
    EXPECT_TRUE(ParseReverseAnswer(d.data(), d.size()).empty()) << address;
  }
  EXPECT_TRUE(ParseReverseAnswer(nullptr, 0).empty());
}

TEST(MdnsAnswer, APointerLoopEndsWithoutARecord) {
  // The owner is a label followed by a pointer back to that label: each jump would land on
  // the same place again.
  std::vector<uint8_t> d = Bytes({0, 0, 0x84, 0, 0, 0, 0, 1, 0, 0, 0, 0,  //
                                  1, 'a', 0xC0, 12, 0, 12, 0, 1, 0, 0, 0, 120, 0, 3, 1, 'h', 0});
  EXPECT_TRUE(ParseReverseAnswer(d.data(), d.size()).empty());
  // Two pointers to each other.
  std::vector<uint8_t> pair = Bytes({0, 0, 0x84, 0, 0, 0, 0, 1, 0, 0, 0, 0,  //
                                     0xC0, 14, 0xC0, 12, 0, 12, 0, 1, 0, 0, 0, 120, 0, 0});
  EXPECT_TRUE(ParseReverseAnswer(pair.data(), pair.size()).empty());
}

TEST(MdnsAnswer, EveryTruncationKeepsOnlyWholeRecords) {
  std::vector<uint8_t> d = BuildMdnsAnswer({{"10.77.0.5", "a.local"}, {"10.77.0.6", "b.local"}});
  std::vector<uint8_t> firstOnly = BuildMdnsAnswer({{"10.77.0.5", "a.local"}});
  for (size_t cut = 0; cut <= d.size(); ++cut) {
    std::vector<uint8_t> part(d.begin(), d.begin() + cut);
    size_t expected = cut == d.size() ? 2 : cut >= firstOnly.size() ? 1 : 0;
    EXPECT_EQ(ParseReverseAnswer(part.data(), part.size()).size(), expected) << "cut at " << cut;
  }
}

}  // namespace
}  // namespace hw
