// IPv6 addresses in the window: the node list's column (its text, order and filter), every
// address in the node detail dialog, and ping and the remote command on an IPv6-only node. The
// ping program and the remote command are stand-ins: nothing here touches a network.
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "model/datatree.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodelistview.h"
#include "ui/nodeoperations.h"
#include "ui/outputview.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

constexpr int kIpv6Column = 7;

class Ipv6NodeTest : public FrameTest {
 protected:
  void SetIpv6(const char* ip, std::vector<std::string> addresses) {
    tree.EditNode(ip, [&](CItemNode& n) { n.ipv6Addresses = addresses; });
  }
  RecordId AddIpv6Only(const std::string& mac, std::vector<std::string> addresses) {
    auto node = std::make_unique<CItemNode>();
    node->macAddress = mac;
    node->ipv6Addresses = std::move(addresses);
    node->remoteCommand = "touch " + Path("remote-%IP");
    return tree.AddNode(std::move(node))->recordId;
  }
  // The shown rows' IPv6 cells, top to bottom.
  QStringList Ipv6Cells() {
    QStringList cells;
    QAbstractItemModel* m = frame->NodeList()->model();
    for (int row = 0; row < frame->NodeList()->RowCount(); ++row) cells << m->index(row, kIpv6Column).data().toString();
    return cells;
  }
};

TEST_F(Ipv6NodeTest, TheColumnShowsThePreferredAddressSortsAsNumbersAndIsFiltered) {
  OpenFrame();
  CNodeListView* list = frame->NodeList();
  EXPECT_EQ(list->model()->headerData(kIpv6Column, Qt::Horizontal).toString(), "IPv6アドレス");
  SetIpv6("192.168.1.10", {"fe80::10", "fd77::10", "2001:db8::10"});
  SetIpv6("192.168.1.20", {"fe80::20"});
  SetIpv6("192.168.0.5", {"fd77::9"});
  EXPECT_EQ(Ipv6Cells(), QStringList({"fd77::10 (+2)", "fe80::20", "fd77::9", ""}));

  list->sortByColumn(kIpv6Column, Qt::AscendingOrder);
  EXPECT_EQ(Ipv6Cells(), QStringList({"", "fd77::9", "fd77::10 (+2)", "fe80::20"}));
  list->sortByColumn(kIpv6Column, Qt::DescendingOrder);
  EXPECT_EQ(Ipv6Cells(), QStringList({"fe80::20", "fd77::10 (+2)", "fd77::9", ""}));

  // An address the cell does not show is found too.
  frame->NodeFilter()->setText("2001:DB8::10");
  EXPECT_EQ(ListedAddresses(), std::vector<std::string>{"192.168.1.10"});
}

TEST_F(Ipv6NodeTest, TheDetailDialogListsEveryAddressReadOnly) {
  OpenFrame();
  const std::vector<std::string> addresses = {"fe80::10", "fd77::10", "2001:db8::10"};
  SetIpv6("192.168.1.10", addresses);
  for (RecordId id : {tree.nodes.FindByKey("192.168.1.10")->recordId, AddIpv6Only("02:48:57:00:00:77", addresses)}) {
    CNodeDetailDialog dialog(tree, id, nullptr);
    auto* list = dialog.findChild<QPlainTextEdit*>("ipv6Addresses");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->toPlainText(), "fe80::10\nfd77::10\n2001:db8::10");
    EXPECT_TRUE(list->isReadOnly());
    EXPECT_EQ(list->textInteractionFlags() & Qt::TextEditable, 0);
  }
  CNodeDetailDialog none(tree, tree.nodes.FindByKey("192.168.1.20")->recordId, nullptr);
  EXPECT_EQ(none.findChild<QPlainTextEdit*>("ipv6Addresses")->toPlainText(), "");
}

// An IPv6-only node's row has an empty IPv4 cell; ping reaches it at its global or unique local
// address, else at its link-local one through the selected interface, and the remote command
// gets the same address.
TEST_F(Ipv6NodeTest, AnIpv6OnlyNodeOffersPingAndTheRemoteCommandAtItsAddress) {
  struct Case {
    const char* mac;
    std::vector<std::string> addresses;
    std::string pinged;
    std::string remote;
  };
  const Case cases[] = {
      {"02:48:57:00:00:61", {"fe80::61"}, "fe80::61%hwtest0", "fe80::61"},
      {"02:48:57:00:00:62", {"fe80::62", "fd77::62"}, "fd77::62", "fd77::62"},
  };
  OpenFrame();
  frame->Operations().Ping().SetCommandLine([](const std::string& ip) {
    return std::vector<std::string>{"sh", "-c", "echo reply from \"$0\"", ip};
  });
  CNodeListView* list = frame->NodeList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mac);
    const RecordId id = AddIpv6Only(c.mac, c.addresses);
    ASSERT_TRUE(list->SelectNode(id));
    EXPECT_EQ(list->model()->index(list->currentIndex().row(), 0).data().toString(), "");
    EXPECT_TRUE(frame->Commands().IsEnabled(cmd::Ping));
    EXPECT_TRUE(frame->Commands().IsEnabled(cmd::Remote));

    frame->RunCommand(cmd::Ping);
    ASSERT_TRUE(PumpUntil([this] { return frame->Commands().IsEnabled(cmd::Ping); }));
    EXPECT_EQ(frame->OutputView()->LogText().toStdString(), "reply from " + c.pinged + "\n");

    frame->RunCommand(cmd::Remote);
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_TRUE(PumpUntil([&] { return Exists("remote-" + c.remote); })) << "remote-" << c.remote;
  }
}

}  // namespace
}  // namespace hw::test
