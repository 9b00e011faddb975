// Texts from the LAN and the profile show as the characters they are wherever the window shows
// them: a tag in a banner, a name or an address is never read as HTML.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <map>

#include "operations/portscan.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodelistview.h"
#include "ui/nodeoperations.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "ui/progressstrip.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

class PlainTextTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Two nodes with one MAC, so each MAC tooltip names the other's address.
    WriteProfile(dir.path().toStdString(),
                 {{"10.0.0.1", "00:11:22:33:44:55", "<b>x</b>", "<img src=/x>"},
                  {"<img src=/x>", "00:11:22:33:44:55", "<img src=/x>", "<b>x</b>"}},
                 {{"10.0.0.0", "255.255.255.0"}});
    OpenFrame();
  }
};

TEST_F(PlainTextTest, PortScanBannerTooltipsShowTheTagsAsText) {
  const std::map<uint16_t, QString> banners = {{21, TaggedTexts()[0]}, {4444, TaggedTexts()[1]}};
  frame->Operations().PortScan().SetCheckFunction([&banners](const TcpCheckRequest& r, const CRunFlag&) {
    TcpCheckResult result{.resultClass = 3, .port = r.port};
    if (auto it = banners.find(r.port); it != banners.end()) {
      result.connected = result.resultClass = 1;
      result.received = it->second.toStdString();
    }
    return std::optional<TcpCheckResult>(result);
  });
  std::vector<CItemPScan> services(2);
  services[0].port = 21;
  services[1].port = 4444;
  tree.ReplaceServices(services);
  frame->RunCommand(cmd::PortScan);
  ASSERT_TRUE(PumpUntil([this] { return frame->Commands().IsEnabled(cmd::PortScan); }));
  QTreeWidget* list = frame->OutputView()->PortScanList();
  ASSERT_EQ(list->topLevelItemCount(), 2);
  for (int i = 0; i < 2; ++i) {
    QTreeWidgetItem* row = list->topLevelItem(i);
    const QString banner = banners.at(uint16_t(row->text(0).toInt()));
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(Rendered(row->toolTip(column)), banner) << row->toolTip(column).toStdString();
  }
}

TEST_F(PlainTextTest, SharedMacTooltipNamesTheOtherAddressAsText) {
  QAbstractItemModel* shown = frame->NodeList()->model();
  ASSERT_EQ(shown->rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    const QString other = shown->index(1 - row, 0).data().toString();
    const QString tip = shown->index(row, kMacColumn).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(Rendered(tip).contains("（" + other + "）")) << tip.toStdString();
  }
}

TEST_F(PlainTextTest, NodeDetailDialogShowsNamesHostAndMemoAsText) {
  const QString memo = TaggedTexts()[1] + "\r\n" + TaggedTexts()[0];
  tree.EditNode("10.0.0.1", [&](CItemNode& n) {
    n.hostName = TaggedTexts()[0].toStdString();
    n.memo = memo.toStdString();
  });
  CNodeDetailDialog dialog(tree, tree.nodes.FindByKey("10.0.0.1")->recordId, nullptr);
  const std::pair<const char*, QString> fields[] = {
      {"computerName", TaggedTexts()[0]}, {"workgroup", TaggedTexts()[1]}, {"hostName", TaggedTexts()[0]}};
  for (const auto& [name, text] : fields) {
    auto* field = dialog.findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(field->text(), text) << name;
  }
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("memo")->toPlainText(), QString(memo).replace("\r\n", "\n"));
  // No label of the dialog reads its text as HTML.
  for (QLabel* label : dialog.findChildren<QLabel*>())
    EXPECT_EQ(Rendered(label->text(), label->textFormat()), label->text()) << label->text().toStdString();
}

TEST_F(PlainTextTest, WindowLabelsShowTheirTextAsText) {
  const struct {
    const char* label;
    std::function<void(const QString&)> set;
  } cases[] = {
      {"stripLine1", [this](const QString& t) { frame->Strip()->SetLine1(t); }},
      {"stripLine2", [this](const QString& t) { frame->Strip()->SetLine2(t); }},
      {"statusText", [this](const QString& t) { frame->SetStatusText(t.toStdString()); }},
      {"outputPaneTitle", [this](const QString& t) { frame->OutputPane()->SetTitle(t); }},
  };
  for (const auto& c : cases) {
    auto* label = frame->findChild<QLabel*>(c.label);
    ASSERT_NE(label, nullptr) << c.label;
    for (const QString& text : TaggedTexts()) {
      c.set(text);
      EXPECT_EQ(Rendered(label->text(), label->textFormat()), text) << c.label;
    }
  }
}

TEST_F(PlainTextTest, MessageBoxShowsItsTextAsText) {
  // The real box, not the fixture's script.
  MessageFunction script = SetMessageFunction({});
  const std::string text = "ファイルに書き込めませんでした: /tmp/<img src=/x>.csv\n<b>x</b>";
  QString shown;
  Qt::TextFormat format = Qt::AutoText;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      shown = box->text();
      format = box->textFormat();
    }
    if (modal) modal->close();
  });
  ShowMessageBox({frame.get(), text, "エクスポート", MessageIcon::Error, MessageButtons::Ok});
  SetMessageFunction(std::move(script));
  EXPECT_EQ(Rendered(shown, format).toStdString(), text);
}

}  // namespace
}  // namespace hw::test
