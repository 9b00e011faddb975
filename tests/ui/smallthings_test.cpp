// Small things of the window a first day turns up: a watch port added twice, the port scan's
// received bytes, the export's folder across starts, and keyboard search in the service lists.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "core/cp932.h"
#include "operations/portscan.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodeoperations.h"
#include "ui/outputview.h"
#include "ui/servicelistdialog.h"
#include "ui/watchitemselectdialog.h"
#include "modaldialog.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;
using namespace std::string_literals;

CItemPScan Service(int port, const char* name) {
  CItemPScan s;
  s.port = port;
  s.serviceName = name;
  s.description = std::string(name) + " service";
  return s;
}

std::vector<std::string> WatchRows(QTreeWidget* list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    rows.push_back(list->topLevelItem(i)->text(0).toStdString() + "|" + list->topLevelItem(i)->text(1).toStdString());
  return rows;
}

// Picks the row of that port in the selection dialog and presses its add button.
void AddPort(CWatchItemSelectDialog& select, int port) {
  QTreeWidget* list = select.List();
  for (int i = 0; i < list->topLevelItemCount(); ++i)
    if (list->topLevelItem(i)->text(0).toInt() == port) list->setCurrentItem(list->topLevelItem(i));
  select.findChild<QPushButton*>("add")->click();
}

class WatchPortTwiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.ReplaceServices({Service(21, "ftp"), Service(80, "http"), Service(443, "https")});
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = "10.77.0.5";
    node->watchEnabled = 1;
    node->ResizeWatchItems(1);
    node->watchItems[0].port = 80;
    id = tree.AddNode(std::move(node))->recordId;
  }
  MessageScript messages;
  CDataTree tree;
  RecordId id = 0;
};

TEST_F(WatchPortTwiceTest, APortTheListHoldsIsRefusedWithAMessageAndTheDialogStaysOpen) {
  CNodeDetailDialog dialog(tree, id, nullptr);
  bool stayedOpen = false;
  OnModal<CWatchItemSelectDialog>([&](CWatchItemSelectDialog& select) {
    AddPort(select, 80);  // stored on the node
    stayedOpen = select.isVisible();
    AddPort(select, 443);
  });
  dialog.AddWatchItem();
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "ポート 80 (http) はすでに監視項目にあります。別のサービスを選択してください。");
  EXPECT_EQ(messages.Shown()[0].caption, "入力エラー");

  // A port added in this dialog but not stored yet counts too; one deleted may come back.
  OnModal<CWatchItemSelectDialog>([](CWatchItemSelectDialog& select) {
    DoubleClick(select.List(), 2);  // 443
    select.findChild<QPushButton*>("cancel")->click();
  });
  dialog.AddWatchItem();
  EXPECT_EQ(messages.Shown().size(), 2u);
  dialog.WatchList()->setCurrentItem(dialog.WatchList()->topLevelItem(1));
  dialog.findChild<QPushButton*>("deleteWatchItem")->click();
  OnModal<CWatchItemSelectDialog>([](CWatchItemSelectDialog& select) { AddPort(select, 80); });
  dialog.AddWatchItem();
  EXPECT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(WatchRows(dialog.WatchList()), (std::vector<std::string>{"ARP|-", "https|443", "http|80"}));
  dialog.Store();
  const CItemNode& n = *tree.nodes.FindById(id);
  ASSERT_EQ(n.watchItemCount, 2);
  EXPECT_EQ(n.watchItems[0].port, 443);
  EXPECT_EQ(n.watchItems[1].port, 80);
}

class PortScanBytesTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    OpenFrame();
  }
};

TEST_F(PortScanBytesTest, ReceivedBytesAreTheLastColumnEscapedAsTheCommandLinePrintsThem) {
  const struct {
    uint16_t port;
    std::string received;
    const char* shown;
  } cases[] = {
      {21, "220 ready\r\n", "220 ready\\r\\n"},
      {22, "a\tb\\c\x1b[1m\x7f", "a\\tb\\\\c\\x1B[1m\\x7F"},
      {23, "ab\0cd"s, "ab"},                               // up to the first NUL
      {24, Utf8ToCp932("表示\r\n"), "表示\\r\\n"},         // 表 ends in the byte of a backslash
      {25, "<b>bold</b>", "<b>bold</b>"},                  // text, not markup
      {26, "", ""},
  };
  std::vector<CItemPScan> services;
  for (const auto& c : cases) services.push_back(Service(c.port, "svc"));
  tree.ReplaceServices(services);
  frame->Operations().PortScan().SetCheckFunction([&cases](const TcpCheckRequest& r, const CRunFlag&) {
    TcpCheckResult result{.connected = 1, .resultClass = 1, .port = r.port};
    for (const auto& c : cases)
      if (c.port == r.port) result.received = c.received;
    return std::optional<TcpCheckResult>(result);
  });
  frame->RunCommand(cmd::PortScan);
  ASSERT_TRUE(PumpUntil([this] { return frame->Commands().IsEnabled(cmd::PortScan); }));

  QTreeWidget* list = frame->OutputView()->PortScanList();
  ASSERT_EQ(list->columnCount(), 4);
  EXPECT_EQ(list->headerItem()->text(3), "受信データ");
  ASSERT_EQ(list->topLevelItemCount(), int(std::size(cases)));
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = list->topLevelItem(i);
    for (const auto& c : cases) {
      if (row->text(0).toInt() == c.port) {
        EXPECT_EQ(row->text(3).toStdString(), c.shown) << c.port;
      }
    }
  }
}

class ExportFolderTest : public FrameTest {
 protected:
  // Runs the export command; the save dialog's starting folder is kept, and then the file
  // named is chosen (or the dialog cancelled when none is named).
  QString Export(const QString& file) {
    QString startedIn;
    OnModal<QFileDialog>([&](QFileDialog& dialog) {
      startedIn = dialog.directory().absolutePath();
      if (file.isEmpty()) return dialog.reject();
      dialog.selectFile(file);
      static_cast<QDialog&>(dialog).accept();
    });
    frame->RunCommand(cmd::Export);
    return startedIn;
  }
};

TEST_F(ExportFolderTest, TheSaveDialogStartsInTheFolderOfTheLatestExportAfterARestart) {
  const QString first = dir.filePath("first"), second = dir.filePath("second");
  ASSERT_TRUE(QDir().mkpath(first) && QDir().mkpath(second));
  OpenFrame();
  Export(first + "/nodes.csv");
  ASSERT_TRUE(QFile::exists(first + "/nodes.csv"));
  CloseFrame();

  OpenFrame();
  EXPECT_EQ(Export(second + "/list.json"), first);
  ASSERT_TRUE(QFile::exists(second + "/list.json"));
  EXPECT_EQ(Export({}), second);  // a cancelled dialog keeps the folder
  CloseFrame();

  OpenFrame();
  EXPECT_EQ(Export({}), second);
  QSettings ini(QString::fromStdString(gds.iniPath), QSettings::IniFormat);
  EXPECT_EQ(ini.value("Window/ExportFolder").toString(), second);
}

struct SearchCase {
  const char* name;
  int startPort;
  int startColumn;
  const char* typed;
  int expectedPort;
};

class ServiceSearchTest : public ::testing::TestWithParam<SearchCase> {
 protected:
  void SetUp() override {
    tree.ReplaceServices({Service(21, "ftp"), Service(22, "ssh"), Service(80, "http"), Service(443, "https"),
                          Service(800, "mdbs_daemon"), Service(3517, "802-11-iapp"),
                          Service(8080, "http-proxy")});
  }
  // Types into the list from the row of the start port and returns the current row's port.
  int Search(QTreeWidget* list) {
    const SearchCase& c = GetParam();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0).toInt() == c.startPort) list->setCurrentItem(list->topLevelItem(i), c.startColumn);
    QTest::keyClicks(list, c.typed);
    return list->currentItem() ? list->currentItem()->text(0).toInt() : -1;
  }
  MessageScript messages;
  CDataTree tree;
};

TEST_P(ServiceSearchTest, DigitsFindThePortAndOtherTextTheName) {
  CServiceListDialog services(tree, nullptr);
  EXPECT_EQ(Search(services.List()), GetParam().expectedPort) << "service list";
  EXPECT_EQ(services.List()->selectedItems().size(), 1);
  CWatchItemSelectDialog select(tree, {}, nullptr);
  EXPECT_EQ(Search(select.List()), GetParam().expectedPort) << "watch-item selection";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceSearchTest,
    ::testing::Values(SearchCase{"portFromTheTop", 21, 0, "80", 80},
                      SearchCase{"portBelowTheCurrentRow", 443, 0, "80", 80},
                      SearchCase{"portFromTheNameColumn", 3517, 1, "80", 80},
                      SearchCase{"longerPort", 21, 0, "808", 8080},
                      SearchCase{"portPrefix", 21, 0, "44", 443},
                      SearchCase{"noSuchPortStays", 22, 0, "9", 22},
                      SearchCase{"name", 21, 0, "ht", 80},
                      SearchCase{"nameAnyCase", 21, 0, "HTTPS", 443},
                      SearchCase{"digitsNeverMatchAName", 21, 0, "802", 80}),  // "80" found 80
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hw::test
