#include <gtest/gtest.h>

#include "model/ipv6addresses.h"
#include "model/records.h"

namespace hw {
namespace {

// The list's cell and the address commands use: global or unique local first, then link-local,
// then whatever else was heard; the rest counted.
TEST(Ipv6Addresses, TheCellShowsThePreferredAddressAndCountsTheRest) {
  struct Case {
    std::vector<std::string> addresses;
    std::string cell;
  };
  const Case cases[] = {
      {{}, ""},
      {{"fe80::1"}, "fe80::1"},
      {{"fd77::1"}, "fd77::1"},
      {{"fe80::1", "fd77::1"}, "fd77::1 (+1)"},
      {{"fe80::1", "2001:db8::1", "fd77::1"}, "2001:db8::1 (+2)"},
      {{"fe80::1", "fe80::2"}, "fe80::1 (+1)"},
      {{"ff02::1", "fe80::9"}, "fe80::9 (+1)"},  // multicast is neither
      {{"::1", "ff02::1"}, "::1 (+1)"},           // neither kind: the first
      {{"febf::1", "fec0::1"}, "febf::1 (+1)"},   // fe80::/10 ends at febf
      {{"fec0::1", "fc00::1"}, "fc00::1 (+1)"},   // fc00::/7 is unique local, fec0:: is not
      {{"4000::1", "3fff::1"}, "3fff::1 (+1)"},   // 2000::/3 ends at 3fff
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ipv6CellText(c.addresses), c.cell) << JoinIpv6(c.addresses);
    CItemNode v6only;
    v6only.ipv6Addresses = c.addresses;
    EXPECT_EQ(NodeCommandAddress(v6only), c.cell.substr(0, c.cell.find(' '))) << JoinIpv6(c.addresses);
  }
}

TEST(Ipv6Addresses, ANodeWithAnIpv4AddressIsReachedAtIt) {
  CItemNode node;
  node.ipAddress = "10.77.0.5";
  node.ipv6Addresses = {"fd77::5"};
  EXPECT_EQ(NodeCommandAddress(node), "10.77.0.5");
}

// Sorting goes by the preferred address as a number (where text would put ::10 before ::9),
// nodes without one first.
TEST(Ipv6Addresses, TheSortKeyOrdersAddressesAsNumbers) {
  const std::vector<std::vector<std::string>> ascending = {
      {}, {"fe80::1", "2001:db8::2"}, {"2001:db8::10"}, {"fd77::9"}, {"fd77::10"}, {"fe80::1"}, {"fe80::2"},
  };
  for (size_t i = 1; i < ascending.size(); ++i)
    EXPECT_LT(Ipv6SortKey(ascending[i - 1]), Ipv6SortKey(ascending[i]))
        << JoinIpv6(ascending[i - 1]) << " < " << JoinIpv6(ascending[i]);
}

}  // namespace
}  // namespace hw
