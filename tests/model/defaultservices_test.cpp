#include "model/defaultservices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "model/datatree.h"

namespace hw {
namespace {

TEST(DefaultServices, TableHoldsEveryPortOnceInAscendingOrder) {
  std::span<const DefaultService> rows = DefaultServices();
  ASSERT_EQ(rows.size(), 545u);
  EXPECT_EQ(rows.front().port, 1u);
  EXPECT_STREQ(rows.front().name, "tcpmux");
  EXPECT_EQ(rows.back().port, 65301u);
  EXPECT_STREQ(rows.back().name, "pcanywhere");
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].port, rows[i].port) << i;
  for (const DefaultService& row : rows) {
    EXPECT_GT(std::strlen(row.name), 0u) << row.port;
    EXPECT_LE(std::strlen(row.name), 15u) << row.port;
    EXPECT_GT(std::strlen(row.description), 0u) << row.port;
    EXPECT_LE(std::strlen(row.description), 50u) << row.port;
    for (const char* p = row.description; *p; ++p)
      EXPECT_TRUE(*p >= 0x20 && *p < 0x7F) << row.port;  // plain ASCII
  }
}

TEST(DefaultServices, GivenDescriptionsAndDashRowsAreExact) {
  const std::map<uint32_t, std::string> given = {
      {1, "TCP Port Service Multiplexer"},
      {21, "File Transfer [Control]"},
      {22, "Secure Shell Remote Login Protocol"},
      {23, "Telnet"},
      {25, "Simple Mail Transfer"},
      {53, "Domain Name Server"},
      {80, "Web Server"},
      {110, "Post Office Protocol - V3[Mail Server]"},
      {139, "NETBIOS Session Service"},
      {443, "http protocol over TLS/SSL"},
      {445, "Microsoft-DS"},
      {3389, "Microsoft Remote Desktop"},
      {5900, "VNC Server"},
      {8080, "Common HTTP proxy/second web server"},
      {9100, "HP JetDirect card"},
      {54320, "Back Orifice 2K Default Port"},
  };
  const uint32_t dashes[] = {750, 751, 752, 753, 758, 759, 760, 761, 762, 763, 764,
                             765, 769, 770, 771, 772, 773, 774, 775, 776, 780, 800,
                             801, 997, 998, 999, 1000, 1477, 1478, 5800, 5801, 65301};
  std::map<uint32_t, std::string> byPort;
  for (const DefaultService& row : DefaultServices()) byPort[row.port] = row.description;
  for (const auto& [port, text] : given) EXPECT_EQ(byPort[port], text) << port;
  size_t dashCount = 0;
  for (const auto& [port, text] : byPort) dashCount += text == "-";
  EXPECT_EQ(dashCount, std::size(dashes));
  for (uint32_t port : dashes) EXPECT_EQ(byPort[port], "-") << port;
}

TEST(DefaultServices, LoadIntoTheServiceContainer) {
  CDataTree store;
  store.AddServices(DefaultServiceRecords());
  ASSERT_EQ(store.services.Count(), 545);
  for (CItemPScan* s : store.services.Snapshot()) {
    EXPECT_EQ(s->scanEnabled, 1) << s->port;
    EXPECT_EQ(s->kind, kKindPScan);
  }
  EXPECT_EQ(store.services.At(0)->sequence, 1);
  EXPECT_EQ(store.services.At(544)->sequence, 545);
  ASSERT_NE(store.services.FindByNumber(3389), nullptr);
  EXPECT_EQ(store.services.FindByNumber(3389)->serviceName, "msrdp");
  ASSERT_NE(store.services.FindByKey("vnc"), nullptr);
  EXPECT_EQ(store.services.FindByKey("vnc")->port, 5800);
  ASSERT_NE(store.services.FindByKey("olap srv7.0"), nullptr);
  EXPECT_EQ(store.services.FindByKey("olap srv7.0")->port, 2393);
  EXPECT_EQ(store.services.FindByNumber(80)->description, "Web Server");
}

}  // namespace
}  // namespace hw
