// Wake-on-LAN from the window says what it sent where, or that sending failed. The sender is
// a stand-in: nothing here touches a network.
#include "core/result.h"
#include "ui/commands.h"
#include "ui/nodelistview.h"
#include "ui/nodeoperations.h"
#include "ui/outputview.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

TEST_F(FrameTest, WakeOnLanSaysWhatWasSentWhereInTheStatusBarAndTheOutput) {
  // The node's field may write its MAC in any case and with dashes; the packet carries bytes.
  const struct {
    const char* mac;
    int32_t result;
    std::vector<std::string> sent;  // "mac port interface"
    const char* line;
  } cases[] = {
      {"00-11-22-33-44-0a", 0, {"00:11:22:33:44:0A 4343 hwtest1"},
       "WakeOnLAN: 00:11:22:33:44:0A 宛のマジックパケットを 255.255.255.255:4343 (hwtest1) へ送信しました"},
      {"00:11:22:33:44:0A", rc::Failure, {"00:11:22:33:44:0A 4343 hwtest1"},
       "WakeOnLAN: 00:11:22:33:44:0A 宛のマジックパケットを 255.255.255.255:4343 (hwtest1) へ送信できませんでした"},
      {"00:11:22", 0, {}, "WakeOnLAN: MACアドレス \"00:11:22\" を読めないため送信しませんでした"},
  };
  Settings settings;
  settings.wolPort = 4343;
  gds.SelectPair(1);
  OpenFrame(settings);
  CNodeListView* list = frame->NodeList();
  for (int row = 0; row < list->RowCount(); ++row)
    if (std::string(list->NodeAt(row)->ipAddress) == "192.168.1.10")
      list->setCurrentIndex(list->model()->index(row, 0));
  for (const auto& c : cases) {
    ASSERT_TRUE(tree.EditNode("192.168.1.10", [&](CItemNode& node) { node.macAddress = c.mac; }));
    std::vector<std::string> sent;
    frame->Operations().SetWakeSender([&](std::string_view mac, uint16_t port, const std::string& iface) {
      sent.push_back(std::string(mac) + " " + std::to_string(port) + " " + iface);
      return c.result;
    });
    frame->OutputView()->SetLogText({});
    frame->RunCommand(cmd::WakeOnLan);
    EXPECT_EQ(sent, c.sent) << c.mac;
    EXPECT_EQ(frame->StatusText().toStdString(), c.line);
    EXPECT_TRUE(frame->OutputView()->LogText().contains(QString::fromStdString(c.line) + "\n"))
        << frame->OutputView()->LogText().toStdString();
  }
}

}  // namespace
}  // namespace hw::test
