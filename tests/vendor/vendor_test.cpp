#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <atomic>
#include <fstream>

#include "vendor/vendorregistry.h"
#include "vendor/vendortable.h"

namespace hw {
namespace {

// A 24-bit block with a 36-bit and a 28-bit assignment inside it, as the three registries
// list them (header, quoting, a holder with a comma, a line break inside a quoted address).
constexpr const char* kOui =
    "Registry,Assignment,Organization Name,Organization Address\n"
    "MA-L,70B3D5,IEEE Registration Authority,445 Hoes Lane Piscataway NJ US 08554 \n"
    "MA-L,001B21,\"Intel Corporate, Inc.\",\"Lot 8\nPenang MY\"\r\n"
    "MA-L,00005E,ICANN IANA Department,INTERNET ASS'NED NOS.AUTHORITY\n"
    "MA-L,ZZZZZZ,Not hex,\n"
    "MA-L,A4B1C2,,no holder\n";
constexpr const char* kMam = "Registry,Assignment,Organization Name,Organization Address\n"
                             "MA-M,70B3D57,Seven Corp,\n";
constexpr const char* kOui36 = "Registry,Assignment,Organization Name,Organization Address\n"
                               "MA-S,70B3D5F2F,TELEPLATFORMS,\"Polbina st., 3/1 Moscow\"\n"
                               "MA-S,70B3D5719,\"2M \"\"Two\"\" Technology\",Grand Prairie";

CVendorTable FixtureTable() {
  CVendorTable table;
  table.AddRegistryText(kOui);
  table.AddRegistryText(kMam);
  table.AddRegistryText(kOui36);
  return table;
}

TEST(VendorTable, LongestAssignmentWins) {
  const CVendorTable table = FixtureTable();
  const struct {
    const char* mac;
    const char* maker;
  } cases[] = {
      {"70:B3:D5:F2:F0:01", "TELEPLATFORMS"},              // 36-bit inside the 24-bit block
      {"70:B3:D5:71:90:00", "2M \"Two\" Technology"},      // quoted quotes, no line end
      {"70:B3:D5:7A:00:00", "Seven Corp"},                 // 28-bit inside the 24-bit block
      {"70:B3:D5:00:00:01", "IEEE Registration Authority"},  // only the 24-bit block holds it
      {"00:1B:21:12:34:56", "Intel Corporate, Inc."},
      {"00:1b:21:ab:cd:ef", "Intel Corporate, Inc."},  // lower case
      {"00-1B-21-AB-CD-EF", "Intel Corporate, Inc."},  // dashes
      {"001B21ABCDEF", "Intel Corporate, Inc."},       // bare
      {"00:00:5E:00:01:01", "ICANN IANA Department"},
      {"A4:B1:C2:00:00:01", ""},  // a record without a holder names nobody
      {"00:1C:00:00:00:00", ""},  // unassigned
  };
  for (const auto& c : cases) {
    std::optional<uint64_t> mac = ParseMac48(c.mac);
    ASSERT_TRUE(mac) << c.mac;
    EXPECT_EQ(table.Lookup(*mac), c.maker) << c.mac;
  }
  EXPECT_EQ(table.Size(), 6u);
}

TEST(VendorTable, OnlyWholeMacsParse) {
  for (const char* bad : {"", "00:1B:21:12:34", "00:1B:21:12:34:56:78", "00:1B:21:12:34:5G",
                          "0:1B:21:12:34:56", "00:1B-21:12:34:56", "00::1B:21:12:34:56",
                          ":00:1B:21:12:34:56", "00:1B:21:12:34:56:", "-"})
    EXPECT_FALSE(ParseMac48(bad)) << bad;
}

TEST(VendorTable, LocallyAdministeredMacsAreFlaggedNotLookedUp) {
  const CVendorTable table = FixtureTable();
  EXPECT_EQ(MakerText(&table, "02:48:57:4c:00:01"), kRandomMacText);
  EXPECT_EQ(MakerText(&table, "72:B3:D5:F2:F0:01"), kRandomMacText);  // 70B3D5 with the bit set
  EXPECT_EQ(MakerText(&table, "70:B3:D5:F2:F0:01"), "TELEPLATFORMS");
  EXPECT_EQ(MakerText(nullptr, "DA:A1:19:00:00:01"), kRandomMacText);  // before the table loads
  EXPECT_EQ(MakerText(nullptr, "00:1B:21:12:34:56"), "");
  EXPECT_EQ(MakerText(&table, "not a mac"), "");
}

// Cut files, binary junk and a quote that never closes load what is sound and end.
TEST(VendorTable, DamagedRegistryTextLoadsWhatIsSound) {
  CVendorTable table;
  table.AddRegistryText(std::string("MA-L,001B21,Intel\nMA-L,00005E,\"ICANN\n\0\xff,,,\n", 41));
  table.AddRegistryText("MA-L,0A0B0C");
  table.AddRegistryText("MA-S,70B3D5F2F,\"never closed,\nMA-L,112233,Hidden\n");
  EXPECT_EQ(table.Lookup(*ParseMac48("00:1B:21:00:00:00")), "Intel");
  EXPECT_EQ(table.Size(), 3u);  // Intel, the ICANN record with its cut name, the open quote
  EXPECT_EQ(table.Lookup(*ParseMac48("70:B3:D5:F2:F0:00")), "never closed, MA-L,112233,Hidden");
}

void WriteFile(const QString& path, const char* text) {
  std::ofstream(path.toStdString(), std::ios::binary) << text;
}

TEST(VendorRegistry, LoadsOnItsOwnThreadOnceAndTellsWhenDone) {
  QTemporaryDir dir;
  WriteFile(dir.filePath("oui.csv"), kOui);
  WriteFile(dir.filePath("oui36.csv"), kOui36);  // mam.csv missing: skipped
  CVendorRegistry registry(dir.path().toStdString());
  EXPECT_EQ(registry.Table(), nullptr);
  std::atomic<int> calls{0};
  registry.StartLoading([&] { ++calls; });
  registry.StartLoading([&] { calls += 10; });  // already started: not called
  const CVendorTable& table = registry.WaitForTable();
  EXPECT_EQ(&table, registry.Table());
  EXPECT_EQ(calls.load(), 1);
  EXPECT_EQ(table.filesRead, 2);
  EXPECT_EQ(MakerText(&table, "70:B3:D5:F2:F0:01"), "TELEPLATFORMS");
  EXPECT_EQ(MakerText(&table, "70:B3:D5:7A:00:00"), "IEEE Registration Authority");
}

TEST(VendorRegistry, WithoutTheRegistriesNothingIsNamedAndNothingFails) {
  CVendorRegistry registry("/nonexistent/ieee-data");
  const CVendorTable& table = registry.WaitForTable();
  EXPECT_EQ(table.filesRead, 0);
  EXPECT_EQ(MakerText(&table, "00:1B:21:12:34:56"), "");
}

}  // namespace
}  // namespace hw
