#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "model/profilereader.h"
#include "model/profilewriter.h"

namespace hw {
namespace {

std::string Int32(int32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>(static_cast<uint32_t>(v) >> (8 * i));
  return s;
}

std::string Field(uint8_t tag, const std::string& value) {
  return std::string(1, static_cast<char>(tag)) + Int32(static_cast<int32_t>(value.size())) + value;
}

std::string Text(const std::string& text) { return text + '\0'; }

std::unique_ptr<CItemPScan> Service(int32_t port, const char* name, const char* description) {
  auto s = std::make_unique<CItemPScan>();
  s->port = port;
  s->serviceName = name;
  s->description = description;
  return s;
}

// The fields of one encoded record: tag and value, in file order.
std::vector<std::pair<int, std::string>> Fields(std::string_view bytes, size_t& at) {
  auto int32 = [&] {
    int32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    at += 4;
    return v;
  };
  std::vector<std::pair<int, std::string>> out;
  for (int32_t n = int32(); n > 0; --n) {
    int tag = static_cast<uint8_t>(bytes[at++]);
    int32_t length = int32();
    out.emplace_back(tag, std::string(bytes.substr(at, length)));
    at += length;
  }
  return out;
}

// The node file's records rewritten without the field of this tag (as an older version wrote
// them), or with its tag turned into one the reader does not know (as a reader from before the
// field reads them); both read back, each with what it stands for.
std::vector<std::pair<const char*, ParsedFile<CItemNode>>> ReadWithoutTag(const std::string& written, int tag) {
  std::vector<std::pair<const char*, ParsedFile<CItemNode>>> out;
  for (bool dropField : {true, false}) {
    std::string file = written.substr(0, 4);
    size_t at = 4;
    while (at < written.size()) {
      auto fields = Fields(written, at);
      std::string record;
      int kept = 0;
      for (auto& [t, value] : fields) {
        if (t == tag && dropField) continue;
        record += Field(t == tag ? 0x7E : static_cast<uint8_t>(t), value);
        ++kept;
      }
      file += Int32(kept) + record;
    }
    out.emplace_back(dropField ? "older file" : "reader without the tag", ParseNodeFile(file));
  }
  return out;
}

TEST(ProfileFile, ServiceFileIsByteExact) {
  auto echo = Service(7, "echo", "Echo");
  const unsigned char expected[] = {
      0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x90, 0x04, 0x00, 0x00, 0x00, 0x07, 0x00,
      0x00, 0x00, 0x91, 0x01, 0x00, 0x00, 0x00, 0x01, 0x92, 0x05, 0x00, 0x00, 0x00, 0x65, 0x63,
      0x68, 0x6F, 0x00, 0x93, 0x05, 0x00, 0x00, 0x00, 0x45, 0x63, 0x68, 0x6F, 0x00};
  std::string bytes = EncodeServiceFile({echo.get()});
  ASSERT_EQ(bytes.size(), 43u);
  EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(expected), sizeof expected));

  ParsedFile<CItemPScan> back = ParseServiceFile(bytes);
  EXPECT_FALSE(back.damaged);
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0]->port, 7);
  EXPECT_EQ(back.records[0]->scanEnabled, 1);
  EXPECT_EQ(back.records[0]->serviceName, "echo");
  EXPECT_EQ(back.records[0]->description, "Echo");
}

TEST(ProfileFile, NodeFieldsAreWrittenInTagOrderWithTheirLengths) {
  CItemNode node;
  node.nodeType = NodeType::Server;
  node.ipAddress = "10.77.0.5";
  node.workgroup = "OFFICE";
  node.watchEnabled = 1;
  node.ResizeWatchItems(3);
  node.watchItems[0].port = 80;
  node.watchItems[1] = WatchItem{0, 0x1F90, ItemState::Unknown, 0, {}};
  node.watchItems[2].port = 3389;
  CItemNode bare;

  std::string bytes = EncodeNodeFile({&node, &bare});
  EXPECT_EQ(bytes.substr(0, 4), Int32(2));
  size_t at = 4;
  auto fields = Fields(bytes, at);
  std::vector<int> tags;
  for (const auto& [tag, value] : fields) tags.push_back(tag);
  EXPECT_EQ(tags, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(fields[0].second, Int32(3));
  EXPECT_EQ(fields[1].second, Text("10.77.0.5"));
  EXPECT_EQ(fields[2].second, Text(""));
  EXPECT_EQ(fields[4].second, Text("OFFICE"));
  EXPECT_EQ(fields[6].second, Text("xfreerdp /v:%IP"));
  EXPECT_EQ(fields[8].second, std::string(1, '\1'));
  EXPECT_EQ(fields[9].second, std::string(1, '\1'));  // arpItemChecked
  EXPECT_EQ(fields[11].second, std::string("\x01\x50\x00\x00\x90\x1F\x01\x3D\x0D", 9));

  EXPECT_EQ(fields[12].second, Text(""));  // hostName
  EXPECT_EQ(fields[13].second, std::string(8, '\0'));  // lastArpReply: never
  EXPECT_EQ(fields[14].second, Text(""));  // no IPv6 address

  auto bareFields = Fields(bytes, at);
  EXPECT_EQ(bareFields.size(), 15u);
  EXPECT_EQ(bareFields[11], (std::pair<int, std::string>{13, ""}));
  EXPECT_EQ(bareFields[12], (std::pair<int, std::string>{14, Text("")}));
  EXPECT_EQ(at, bytes.size());
}

TEST(ProfileFile, RecordsRoundTripIncludingCodePage932Text) {
  CItemNode node;
  node.nodeType = NodeType::MultiFunction;
  node.ipAddress = "10.77.0.7";
  node.macAddress = "00:1B:21:0A:0B:0C";
  node.computerName = "MFP-2F";
  node.workgroup = "OFFICE";
  node.hostName = "mfp-2f.office.example";
  const std::string memo = "経理部の複合機。トナーは総務で管理";
  node.memo = memo;
  node.remoteCommand = "xdg-open http://%IP/";
  node.dhcpAssigned = 1;
  node.arpItemChecked = 0;
  node.spareFlag = 1;
  node.watchState = NodeState::Up;  // run-time state is not stored
  node.missCountdown = 2;
  node.ResizeWatchItems(2);
  node.watchItems[0] = WatchItem{1, 515, ItemState::Ok, 99, {}};
  node.watchItems[1] = WatchItem{0, 9100, ItemState::Unknown, 0, {}};

  const std::string written = EncodeNodeFile({&node});
  EXPECT_NE(written.find("\x8c\x6f\x97\x9d\x95\x94\x82\xcc"), std::string::npos) << "経理部の in code page 932";
  ParsedFile<CItemNode> back = ParseNodeFile(written);
  ASSERT_EQ(back.records.size(), 1u);
  const CItemNode& n = *back.records[0];
  EXPECT_EQ(n.nodeType, NodeType::MultiFunction);
  EXPECT_EQ(n.ipAddress, "10.77.0.7");
  EXPECT_EQ(n.macAddress, "00:1B:21:0A:0B:0C");
  EXPECT_EQ(n.computerName, "MFP-2F");
  EXPECT_EQ(n.workgroup, "OFFICE");
  EXPECT_EQ(n.hostName, "mfp-2f.office.example");
  EXPECT_EQ(n.memo, memo);
  EXPECT_EQ(n.remoteCommand, "xdg-open http://%IP/");
  EXPECT_EQ(n.dhcpAssigned, 1);
  EXPECT_EQ(n.watchEnabled, 0);
  EXPECT_EQ(n.arpItemChecked, 0);
  EXPECT_EQ(n.spareFlag, 1);
  EXPECT_EQ(n.watchState, NodeState::Unknown);
  EXPECT_EQ(n.missCountdown, 0);
  ASSERT_EQ(n.watchItemCount, 2);
  EXPECT_EQ(n.watchItems[0].port, 515);
  EXPECT_EQ(n.watchItems[0].enabled, 1);
  EXPECT_EQ(n.watchItems[0].state, ItemState::Unknown);
  EXPECT_EQ(n.watchItems[0].lastResponse, 0);
  EXPECT_EQ(n.watchItems[1].port, 9100);
  EXPECT_EQ(n.watchItems[1].enabled, 0);

  CItemIpSegment segment;
  segment.sequence = 4;
  segment.networkAddress = "10.77.0.0";
  segment.netmask = "255.255.255.0";
  ParsedFile<CItemIpSegment> segments = ParseSegmentFile(EncodeSegmentFile({&segment}));
  ASSERT_EQ(segments.records.size(), 1u);
  EXPECT_EQ(segments.records[0]->sequence, 4);
  EXPECT_EQ(segments.records[0]->networkAddress, "10.77.0.0");
  EXPECT_EQ(segments.records[0]->netmask, "255.255.255.0");
}

// Scripts write MACs in lower case or with dashes; the reader keeps the one form replies are
// compared in, so a repaired file is canonical and a canonical file comes back byte for byte.
TEST(ProfileFile, MacsAreReadInTheirCanonicalForm) {
  const std::pair<const char*, const char*> macs[] = {
      {"02:77:00:77:00:0a", "02:77:00:77:00:0A"}, {"02-77-00-77-00-0B", "02:77:00:77:00:0B"},
      {"02:77:00:77:00:0C", "02:77:00:77:00:0C"}, {"not a mac", "not a mac"},
  };
  std::string file = Int32(4);
  for (const auto& [written, read] : macs) file += Int32(2) + Field(2, Text("10.77.0.9")) + Field(3, Text(written));
  ParsedFile<CItemNode> parsed = ParseNodeFile(file);
  ASSERT_EQ(parsed.records.size(), 4u);
  std::vector<CItemNode*> nodes;
  for (size_t i = 0; i < parsed.records.size(); ++i) {
    EXPECT_EQ(parsed.records[i]->macAddress, macs[i].second);
    nodes.push_back(parsed.records[i].get());
  }
  const std::string repaired = EncodeNodeFile(nodes);
  EXPECT_EQ(repaired.find("02:77:00:77:00:0a"), std::string::npos);
  EXPECT_EQ(repaired.find("02-77"), std::string::npos);
  ParsedFile<CItemNode> again = ParseNodeFile(repaired);
  std::vector<CItemNode*> second;
  for (auto& n : again.records) second.push_back(n.get());
  EXPECT_EQ(EncodeNodeFile(second), repaired);
}

TEST(ProfileFile, UnknownTagsAreSkippedAndFieldsMayComeInAnyOrder) {
  std::string record = Int32(5) + Field(0x93, Text("Web")) + Field(10, "ignored") +
                       Field(0x55, std::string(300, 'x')) + Field(0x92, Text("http")) +
                       Field(0x90, Int32(80));
  ParsedFile<CItemPScan> file = ParseServiceFile(Int32(1) + record);
  EXPECT_FALSE(file.damaged);
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_EQ(file.records[0]->port, 80);
  EXPECT_EQ(file.records[0]->scanEnabled, 1);  // absent: the default
  EXPECT_EQ(file.records[0]->serviceName, "http");
  EXPECT_EQ(file.records[0]->description, "Web");
}

TEST(ProfileFile, ValuesLongerOrShorterThanTheirFieldAreCutOrMerged) {
  std::string sjis = Utf8ToCp932("経理部のプリンター");  // 18 bytes
  std::string node = Int32(4) + Field(2, Text(std::string(40, '1'))) + Field(4, Text("ab" + sjis)) +
                     Field(1, std::string("\x07\x00\x00\x00\xFF\xFF", 6)) +
                     Field(13, std::string("\x01\x50\x00\x00", 4));
  ParsedFile<CItemNode> file = ParseNodeFile(Int32(1) + node);
  ASSERT_EQ(file.records.size(), 1u);
  const CItemNode& n = *file.records[0];
  EXPECT_EQ(n.ipAddress, std::string(19, '1'));
  EXPECT_EQ(n.computerName, "ab経理部のプリンタ");  // no half character
  EXPECT_EQ(n.nodeType, NodeType::IntelligentSwitch);
  ASSERT_EQ(n.watchItemCount, 1);  // the stray fourth byte is skipped with its field
  EXPECT_EQ(n.watchItems[0].port, 80);

  // A shorter integer replaces only the low bytes.
  ParsedFile<CItemPScan> service = ParseServiceFile(Int32(1) + Int32(1) + Field(0x90, "\x16"));
  ASSERT_EQ(service.records.size(), 1u);
  EXPECT_EQ(service.records[0]->port, int32_t(0xFFFFFF16));
}

// The host name came after the twelve fields of the first files: a file without it loads with
// an empty name, and a reader that does not know its tag skips it and loads the rest.
TEST(ProfileFile, TheHostNameFieldKeepsOldAndNewFilesReadableBothWays) {
  CItemNode node;
  node.nodeType = NodeType::Printer;
  node.ipAddress = "10.77.0.9";
  node.computerName = "PRN9";
  node.hostName = "printer9.local";
  node.ResizeWatchItems(1);
  node.watchItems[0].port = 631;
  CItemNode second;
  second.ipAddress = "10.77.0.10";
  second.hostName = std::string(300, 'h');  // cut to its limit as it is read
  const std::string written = EncodeNodeFile({&node, &second});

  for (const auto& [what, file] : ReadWithoutTag(written, 14)) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(file.damaged);
    ASSERT_EQ(file.records.size(), 2u);
    const CItemNode& n = *file.records[0];
    EXPECT_EQ(n.nodeType, NodeType::Printer);
    EXPECT_EQ(n.computerName, "PRN9");
    EXPECT_EQ(n.hostName, "");
    ASSERT_EQ(n.watchItemCount, 1);
    EXPECT_EQ(n.watchItems[0].port, 631);
    EXPECT_EQ(file.records[1]->ipAddress, "10.77.0.10");
    EXPECT_EQ(file.records[1]->hostName, "");
  }
  ParsedFile<CItemNode> current = ParseNodeFile(written);
  ASSERT_EQ(current.records.size(), 2u);
  EXPECT_EQ(current.records[0]->hostName, "printer9.local");
  EXPECT_EQ(current.records[1]->hostName, std::string(kHostNameMax, 'h'));
}

// Texts are read as text and written back as the bytes they were read from: at their limits,
// cut at a character boundary past them, with bytes that are no character and with the
// duplicate codes of the NEC and IBM extensions.
TEST(ProfileFile, TextsReadAtTheirLimitsWriteBackByteForByte) {
  auto times = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string te = "\x83\x65";  // テ
  const std::string a = "\x82\xa0";   // あ
  struct Case {
    const char* what;
    uint8_t tag;
    std::string value;  // as the file holds it
    std::string text;   // as the record keeps it, shown on one line
    std::string kept;   // written back
  };
  const Case cases[] = {
      {"memo at its limit", 6, std::string(255, 'm'), std::string(255, 'm'), std::string(255, 'm')},
      {"memo past its limit", 6, std::string(256, 'm'), std::string(255, 'm'), std::string(255, 'm')},
      {"name at its limit", 4, "a" + times(te, 9), "a" + times("テ", 9), "a" + times(te, 9)},
      {"name cut before a character", 4, "ab" + times(te, 9), "ab" + times("テ", 8), "ab" + times(te, 8)},
      {"command cut before a character", 7, "x" + times(a, 600), "x" + times("あ", 511), "x" + times(a, 511)},
      {"description at its limit", 0x93, times(te, 25), times("テ", 25), times(te, 25)},
      {"host name past its limit", 14, std::string(300, 'h'), std::string(255, 'h'), std::string(255, 'h')},
      {"half-width katakana", 4, "\xC3\xBD\xC4", "ﾃｽﾄ", "\xC3\xBD\xC4"},
      {"lead byte last", 4, "abc\x83", "abc", "abc"},
      {"bytes that are no character", 6, "\x80\xA0\xFD\xFF|\x81\x0A|\x85\x40", "????|??|?@",
       "\x80\xA0\xFD\xFF|\x81\x0A|\x85\x40"},
      {"duplicate codes", 6, "\xED\x40\x87\x9A\xFA\x4A\xEE\xEF\xFA\x54", "纊∵Ⅰⅰ￢", "\xED\x40\x87\x9A\xFA\x4A\xEE\xEF\xFA\x54"},
      {"preferred codes", 6, "\xFA\x5C\x81\xE6\x87\x54\xFA\x40\x81\xCA", "纊∵Ⅰⅰ￢", "\xFA\x5C\x81\xE6\x87\x54\xFA\x40\x81\xCA"},
      {"user-defined area", 6, "\xF0\x40\xF9\xFC", "\xEE\x80\x80\xEE\x9D\x97", "\xF0\x40\xF9\xFC"},
  };
  for (const Case& c : cases) {
    const bool service = c.tag >= 0x90;
    const std::string file = Int32(1) + Int32(1) + Field(c.tag, Text(c.value));
    std::string written;
    std::string text;
    if (service) {
      ParsedFile<CItemPScan> parsed = ParseServiceFile(file);
      ASSERT_EQ(parsed.records.size(), 1u) << c.what;
      text = parsed.records[0]->description;
      written = EncodeServiceFile({parsed.records[0].get()});
    } else {
      ParsedFile<CItemNode> parsed = ParseNodeFile(file);
      ASSERT_EQ(parsed.records.size(), 1u) << c.what;
      const CItemNode& n = *parsed.records[0];
      text = c.tag == 4 ? n.computerName : c.tag == 6 ? n.memo : c.tag == 7 ? n.remoteCommand : n.hostName;
      written = EncodeNodeFile({parsed.records[0].get()});
    }
    EXPECT_EQ(PrintableLine(text), c.text) << c.what;
    size_t at = 4;
    bool found = false;
    for (const auto& [tag, value] : Fields(written, at)) {
      if (tag != c.tag) continue;
      found = true;
      EXPECT_EQ(value, Text(c.kept)) << c.what;
    }
    EXPECT_TRUE(found) << c.what;
  }
  // Typed text takes the preferred codes.
  EXPECT_EQ(Utf8ToCp932("纊∵Ⅰⅰ￢"), "\xFA\x5C\x81\xE6\x87\x54\xFA\x40\x81\xCA");
}

// The last reply time came after the host name, as eight bytes: it survives a save and load, a
// file without it loads with "never", and a reader that does not know its tag loads the rest.
TEST(ProfileFile, TheLastReplyTimeIsKeptAndFilesWithoutItStillLoad) {
  CItemNode node;
  node.ipAddress = "10.77.0.11";
  node.hostName = "nas11.local";
  node.lastArpReply = 0x123456789A;  // wider than 32 bits
  node.ResizeWatchItems(1);
  node.watchItems[0].port = 445;
  CItemNode never;
  never.ipAddress = "10.77.0.12";
  const std::string written = EncodeNodeFile({&node, &never});
  size_t at = 4;
  auto fields = Fields(written, at);
  ASSERT_EQ(fields.size(), 15u);
  EXPECT_EQ(fields[13], (std::pair<int, std::string>{15, std::string("\x9A\x78\x56\x34\x12\0\0\0", 8)}));

  ParsedFile<CItemNode> current = ParseNodeFile(written);
  ASSERT_EQ(current.records.size(), 2u);
  EXPECT_EQ(current.records[0]->lastArpReply, 0x123456789A);
  EXPECT_EQ(current.records[1]->lastArpReply, 0);
  EXPECT_EQ(EncodeNodeFile({current.records[0].get(), current.records[1].get()}), written)
      << "a rewrite changes nothing";

  for (const auto& [what, file] : ReadWithoutTag(written, 15)) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(file.damaged);
    ASSERT_EQ(file.records.size(), 2u);
    const CItemNode& n = *file.records[0];
    EXPECT_EQ(n.lastArpReply, 0);
    EXPECT_EQ(n.hostName, "nas11.local");
    ASSERT_EQ(n.watchItemCount, 1);
    EXPECT_EQ(n.watchItems[0].port, 445);
    EXPECT_EQ(file.records[1]->ipAddress, "10.77.0.12");
  }
}

// The IPv6 addresses came after the last reply time, as one text: they survive a save and load
// byte for byte, a file without them loads with none, and a reader that does not know their tag
// loads the rest.
TEST(ProfileFile, TheIpv6AddressesAreKeptAndFilesWithoutThemStillLoad) {
  CItemNode dual;
  dual.ipAddress = "10.77.0.21";
  dual.hostName = "nas21.local";
  dual.lastArpReply = 1700000000;
  dual.ipv6Addresses = {"fe80::21", "fd77::21", "2001:db8::21"};
  CItemNode v6only;
  v6only.macAddress = "02:48:57:4C:00:22";
  v6only.ipv6Addresses = {"fe80::22"};
  const std::string written = EncodeNodeFile({&dual, &v6only});
  size_t at = 4;
  auto fields = Fields(written, at);
  ASSERT_EQ(fields.size(), 15u);
  EXPECT_EQ(fields[14], (std::pair<int, std::string>{16, Text("fe80::21 fd77::21 2001:db8::21")}));

  ParsedFile<CItemNode> current = ParseNodeFile(written);
  ASSERT_EQ(current.records.size(), 2u);
  EXPECT_EQ(current.records[0]->ipv6Addresses, dual.ipv6Addresses);
  EXPECT_EQ(current.records[1]->ipv6Addresses, v6only.ipv6Addresses);
  EXPECT_EQ(current.records[1]->ipAddress, "");
  EXPECT_EQ(EncodeNodeFile({current.records[0].get(), current.records[1].get()}), written)
      << "a rewrite changes nothing";

  for (const auto& [what, file] : ReadWithoutTag(written, 16)) {
    SCOPED_TRACE(what);
    EXPECT_FALSE(file.damaged);
    ASSERT_EQ(file.records.size(), 2u);
    const CItemNode& n = *file.records[0];
    EXPECT_TRUE(n.ipv6Addresses.empty());
    EXPECT_EQ(n.ipAddress, "10.77.0.21");
    EXPECT_EQ(n.hostName, "nas21.local");
    EXPECT_EQ(n.lastArpReply, 1700000000);
    EXPECT_EQ(file.records[1]->macAddress, "02:48:57:4C:00:22");
  }
}

// The addresses' field from outside keeps only what discovery could have added: valid
// addresses, in their compressed form, each once, at most 16; what it keeps writes back as read.
TEST(ProfileFile, AnIpv6FieldFromOutsideKeepsOnlyValidAddresses) {
  std::string seventeen, sixteen;
  std::vector<std::string> firstSixteen;
  for (int i = 1; i <= 17; ++i) {
    const std::string address = "fd77::" + std::to_string(i);
    seventeen += (i > 1 ? " " : "") + address;
    if (i <= 16) firstSixteen.push_back(address);
  }
  struct Case {
    const char* what;
    std::string value;  // as the file holds it
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"empty", Text(""), {}},
      {"no terminating NUL", "fe80::1 fd77::1", {"fe80::1", "fd77::1"}},
      {"text after the NUL", Text("fe80::1") + "fd77::9", {"fe80::1"}},
      {"more than sixteen", Text(seventeen), firstSixteen},
      {"bad texts between good ones",
       Text("10.77.0.5 fe80::1 fe80::1%eth0 fd77::/64 [fd77::2] fd77::g 1:2:3:4:5:6:7:8:9 fd77::3"),
       {"fe80::1", "fd77::3"}},
      {"not in compressed form", Text("FE80:0:0:0:0:0:0:1 2001:0db8::0001"), {"fe80::1", "2001:db8::1"}},
      {"the same address twice", Text("fe80::1 fe80:0::1 fe80::1"), {"fe80::1"}},
      {"spaces of every count", Text("  fe80::1   fd77::1 "), {"fe80::1", "fd77::1"}},
      {"an overlong word", Text(std::string(100000, 'f') + " fd77::1"), {"fd77::1"}},
      {"non-ASCII bytes", Text("fe80::e ÿ fd77::1"), {"fd77::1"}},
      {"the longest text", Text("ffff:ffff:ffff:ffff:ffff:ffff:255.255.255.255"),
       {"ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"}},
  };
  for (const Case& c : cases) {
    const std::string file = Int32(1) + Int32(1) + Field(16, c.value);
    ParsedFile<CItemNode> parsed = ParseNodeFile(file);
    ASSERT_EQ(parsed.records.size(), 1u) << c.what;
    EXPECT_FALSE(parsed.damaged) << c.what;
    EXPECT_EQ(parsed.records[0]->ipv6Addresses, c.kept) << c.what;
    const std::string written = EncodeNodeFile({parsed.records[0].get()});
    ParsedFile<CItemNode> again = ParseNodeFile(written);
    ASSERT_EQ(again.records.size(), 1u) << c.what;
    EXPECT_EQ(again.records[0]->ipv6Addresses, c.kept) << c.what;
    EXPECT_EQ(EncodeNodeFile({again.records[0].get()}), written) << c.what;
  }
}

// A file of three services and where each record ends.
struct ThreeServices {
  ThreeServices() {
    auto a = Service(21, "ftp", "File Transfer [Control]");
    auto b = Service(22, "ssh", "Secure Shell Remote Login Protocol");
    auto c = Service(23, "telnet", "Telnet");
    bytes = EncodeServiceFile({a.get()});
    ends.push_back(bytes.size());
    bytes = EncodeServiceFile({a.get(), b.get()});
    ends.push_back(bytes.size());
    bytes = EncodeServiceFile({a.get(), b.get(), c.get()});
    ends.push_back(bytes.size());
  }
  std::string bytes;
  std::vector<size_t> ends;
};

TEST(ProfileFile, ATruncatedFileKeepsTheRecordsBeforeTheCut) {
  ThreeServices f;
  for (size_t cut = 0; cut < f.bytes.size(); ++cut) {
    ParsedFile<CItemPScan> file = ParseServiceFile(std::string_view(f.bytes).substr(0, cut));
    size_t whole = 0;
    while (whole < f.ends.size() && f.ends[whole] <= cut) ++whole;
    ASSERT_EQ(file.records.size(), whole) << "cut at " << cut;
    EXPECT_EQ(file.damaged, cut > 0) << "cut at " << cut;
    if (whole > 0) {
      EXPECT_EQ(file.records[whole - 1]->serviceName, whole == 1 ? "ftp" : "ssh");
    }
  }
}

TEST(ProfileFile, HugeCountsAndLengthsStopAtTheEndOfTheFile) {
  ThreeServices f;
  std::string body = f.bytes.substr(4);
  std::string oneService = f.bytes.substr(4, f.ends[0] - 4);
  struct Case {
    const char* what;
    std::string bytes;
    size_t kept;
  };
  const Case cases[] = {
      {"record count 2^31-1", Int32(0x7FFFFFFF) + body, 3},
      {"negative record count", Int32(-5) + body, 0},
      {"field count 2^31-1", Int32(2) + oneService + Int32(0x7FFFFFFF) + Field(0x90, Int32(1)), 1},
      {"negative field count", Int32(2) + oneService + Int32(-1), 1},
      {"field length 2^31-1", Int32(2) + oneService + Int32(1) + "\x92" + Int32(0x7FFFFFFF) + "abc",
       1},
      {"negative field length", Int32(2) + oneService + Int32(1) + "\x92" + Int32(-2) + "abc", 1},
  };
  auto start = std::chrono::steady_clock::now();
  for (const Case& c : cases) {
    ParsedFile<CItemPScan> file = ParseServiceFile(c.bytes);
    EXPECT_EQ(file.records.size(), c.kept) << c.what;
    EXPECT_TRUE(file.damaged) << c.what;
  }
  // Watch items: a length past the end allocates nothing and keeps the nodes before.
  CItemNode node;
  std::string nodeBytes = EncodeNodeFile({&node}).substr(4);
  std::string hugeItems = Int32(2) + nodeBytes + Int32(1) + "\x0D" + Int32(0x7FFFFFFE);
  ParsedFile<CItemNode> nodes = ParseNodeFile(hugeItems);
  EXPECT_EQ(nodes.records.size(), 1u);
  EXPECT_TRUE(nodes.damaged);
  // Generous bound: a reader that trusted the counts would spin for minutes or run out of memory.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// Watch items as a file holds them: enabled, then the port, 3 bytes each.
std::string WatchItemBytes(int count) {
  std::string items;
  for (int i = 0; i < count; ++i) {
    const int port = i % 65535 + 1;
    items += {'\x01', static_cast<char>(port), static_cast<char>(port >> 8)};
  }
  return items;
}

// How far parsing the bytes raised the peak resident memory, in bytes. Measured in a child
// process, so that what this process already holds does not count.
long PeakGrowthOfParsing(const std::string& bytes) {
  int report[2];
  if (::pipe(report) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    ParsedFile<CItemNode> file = ParseNodeFile(bytes);
    ::getrusage(RUSAGE_SELF, &after);
    long grown = (after.ru_maxrss - before.ru_maxrss) * 1024;
    [[maybe_unused]] ssize_t n = ::write(report[1], &grown, sizeof grown);
    ::_exit(file.records.empty() ? 1 : 0);
  }
  ::close(report[1]);
  long grown = -1;
  if (child < 0 || ::read(report[0], &grown, sizeof grown) != sizeof grown) grown = -1;
  ::close(report[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? grown : -1;
}

// 3 MB of crafted watch items: memory grows with the bytes, and a node keeps at most one item
// for each port there is.
TEST(ProfileFile, ACraftedNodeFileCostsMemoryInProportionToItsBytes) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t nodes;
  };
  const std::string mostItems = Int32(1) + Field(13, WatchItemBytes(kMaxWatchItems));
  std::string manyNodes = Int32(15);
  for (int i = 0; i < 15; ++i) manyNodes += mostItems;
  const Case cases[] = {
      {"one node with a million items", Int32(1) + Int32(1) + Field(13, WatchItemBytes(1000000)), 1},
      {"15 nodes with 65,535 items each", manyNodes, 15},
  };
  for (const Case& c : cases) {
    const long grown = PeakGrowthOfParsing(c.bytes);
    std::printf("%s: %zu bytes, peak memory +%ld bytes\n", c.what, c.bytes.size(), grown);
    ASSERT_GE(grown, 0) << c.what << ": the child failed";
    ASSERT_LE(grown, 20 * static_cast<long>(c.bytes.size())) << c.what;
    ParsedFile<CItemNode> file = ParseNodeFile(c.bytes);
    ASSERT_EQ(file.records.size(), c.nodes) << c.what;
    for (const auto& node : file.records) {
      ASSERT_EQ(node->watchItemCount, kMaxWatchItems) << c.what;
      EXPECT_EQ(node->watchItems[0].port, 1) << c.what;
      EXPECT_EQ(node->watchItems[kMaxWatchItems - 1].port, 65535) << c.what;
      EXPECT_TRUE(node->watchItems[kMaxWatchItems - 1].receivedText.empty()) << c.what;
    }
  }
}

TEST(ProfileFile, EmptyFilesAndZeroCounts) {
  EXPECT_EQ(EncodeNodeFile({}), Int32(0));
  ParsedFile<CItemNode> none = ParseNodeFile(Int32(0));
  EXPECT_TRUE(none.records.empty());
  EXPECT_FALSE(none.damaged);
  EXPECT_FALSE(ParseNodeFile("").damaged);  // an empty file is no damage, just nothing
  ParsedFile<CItemNode> defaults = ParseNodeFile(Int32(1) + Int32(0));
  ASSERT_EQ(defaults.records.size(), 1u);
  EXPECT_EQ(defaults.records[0]->remoteCommand, "xfreerdp /v:%IP");
}

}  // namespace
}  // namespace hw
