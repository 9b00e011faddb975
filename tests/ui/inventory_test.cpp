// The node list as an inventory: makers, the marks of random and shared MACs, sorting, the
// filter, the export, and a layout that is remembered.
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>
#include <QtTest/QTest>

#include "discovery/networkscan.h"
#include "export/csvparse.h"
#include "ui/commands.h"
#include "ui/nodeexport.h"
#include "ui/nodelistview.h"
#include "ui/outputview.h"
#include "uifixture.h"
#include "vendor/vendorregistry.h"

namespace hw::test {
namespace {

using namespace ui;

constexpr int kIp = 0, kMac = 1, kMaker = 2, kName = 3, kGroup = 4;

class InventoryTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    WriteProfile(dir.path().toStdString(),
                 {{"10.0.0.10", "00:11:22:33:44:10", "ALPHA", "OFFICE"},
                  {"10.0.0.9", "02:48:57:00:00:09", "WORKSTATION-LAB", "OFFICE"},  // random MAC
                  {"10.0.0.100", "00:11:22:33:44:99", "OLDNAME", "LAB"},
                  {"9.0.0.1", "00:11:22:33:44:99", "", ""}},  // the same MAC: left behind
                 {{"10.0.0.0", "255.255.255.0"}});
    CVendorRegistry::Shared().WaitForTable();
  }

  QAbstractItemModel* Shown() { return frame->NodeList()->model(); }
  QString Cell(int row, int column, int role = Qt::DisplayRole) {
    return Shown()->index(row, column).data(role).toString();
  }
  int RowOf(const QString& ip) {
    for (int row = 0; row < Shown()->rowCount(); ++row)
      if (Cell(row, kIp) == ip) return row;
    return -1;
  }
  QStringList ShownAddresses() {
    QStringList ips;
    for (int row = 0; row < Shown()->rowCount(); ++row) ips << Cell(row, kIp);
    return ips;
  }
  void ClickHeader(int section) {
    QHeaderView* header = frame->NodeList()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
  }
};

TEST_F(InventoryTest, MakerColumnAndTheMarksOfRandomAndSharedMacs) {
  OpenFrame();
  QStringList headers;
  for (int c = 0; c < Shown()->columnCount(); ++c) headers << Shown()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers[kMaker], "ベンダー");
  QAbstractItemModel* newNodes = frame->OutputView()->NewNodeList()->model();
  EXPECT_EQ(newNodes->headerData(kMaker, Qt::Horizontal).toString(), "ベンダー");

  const int registered = RowOf("10.0.0.10"), random = RowOf("10.0.0.9");
  const std::string maker(CVendorRegistry::Shared().Table()->Lookup(*ParseMac48("00:11:22:33:44:10")));
  ASSERT_FALSE(maker.empty()) << "ieee-data holds the 00:11:22 block";
  EXPECT_EQ(Cell(registered, kMaker).toStdString(), maker);
  EXPECT_TRUE(Cell(registered, kMaker, Qt::ToolTipRole).isEmpty());

  EXPECT_EQ(Cell(random, kMaker), "ランダムMAC");
  EXPECT_TRUE(Cell(random, kMaker, Qt::ToolTipRole).contains("MACアドレスを変えることがある"));
  EXPECT_TRUE(Shown()->index(random, kMaker).data(Qt::FontRole).value<QFont>().italic());

  // Two nodes with one MAC: each MAC cell is marked and names the other and the DHCP flag.
  for (auto [ip, other] : {std::pair{"10.0.0.100", "9.0.0.1"}, std::pair{"9.0.0.1", "10.0.0.100"}}) {
    const int row = RowOf(ip);
    EXPECT_TRUE(Cell(row, kMac, Qt::ToolTipRole).contains(other)) << ip;
    EXPECT_TRUE(Cell(row, kMac, Qt::ToolTipRole).contains("DHCPによるアドレス割付ノード")) << ip;
    EXPECT_FALSE(Shown()->index(row, kMac).data(Qt::DecorationRole).value<QIcon>().isNull()) << ip;
  }
  EXPECT_TRUE(Cell(registered, kMac, Qt::ToolTipRole).isEmpty());
  EXPECT_TRUE(Shown()->index(registered, kMac).data(Qt::DecorationRole).value<QIcon>().isNull());
}

// The host name comes after the older columns of both lists (they keep their places), and the
// filter finds it.
TEST_F(InventoryTest, HostNameColumnComesLastInBothListsAndTheFilterFindsIt) {
  OpenFrame();
  const int hostColumn = 6;
  EXPECT_EQ(Shown()->headerData(hostColumn, Qt::Horizontal).toString(), "ホスト名");
  tree.EditNode("10.0.0.100", [](CItemNode& n) { n.hostName = "nas-2f.local"; });
  EXPECT_EQ(Cell(RowOf("10.0.0.100"), hostColumn), "nas-2f.local");
  EXPECT_EQ(Cell(RowOf("10.0.0.10"), hostColumn), "");
  frame->NodeFilter()->setText("NAS-2F");
  EXPECT_EQ(ShownAddresses(), QStringList{"10.0.0.100"});
  frame->NodeFilter()->setText("");

  auto record = std::make_unique<CItemNewNode>();
  record->ipAddress = "10.0.0.50";
  record->hostName = "printer.lab.internal";
  tree.AddNewNode(std::move(record));
  CNewNodeListView* newList = frame->OutputView()->NewNodeList();
  QAbstractItemModel* newNodes = newList->model();
  ASSERT_EQ(newNodes->columnCount(), 6);
  EXPECT_EQ(newNodes->headerData(5, Qt::Horizontal).toString(), "ホスト名");
  QApplication::processEvents();
  ASSERT_EQ(newNodes->rowCount(), 1);
  EXPECT_EQ(newNodes->index(0, 5).data().toString(), "printer.lab.internal");
  EXPECT_EQ(newNodes->index(0, 0).data().toString(), "10.0.0.50");
}

TEST_F(InventoryTest, HeaderClickSortsAddressesAsNumbersAndCommandsFollowTheRowShown) {
  OpenFrame();
  frame->show();
  EXPECT_EQ(ShownAddresses(), QStringList({"10.0.0.10", "10.0.0.9", "10.0.0.100", "9.0.0.1"}));
  ClickHeader(kIp);
  EXPECT_EQ(ShownAddresses(), QStringList({"9.0.0.1", "10.0.0.9", "10.0.0.10", "10.0.0.100"}));
  ClickHeader(kIp);
  EXPECT_EQ(ShownAddresses(), QStringList({"10.0.0.100", "10.0.0.10", "10.0.0.9", "9.0.0.1"}));
  ClickHeader(kName);
  EXPECT_EQ(Cell(0, kName), "");
  EXPECT_EQ(Cell(3, kName), "WORKSTATION-LAB");

  // The selected row's node is the one shown there, whatever the order.
  CNodeListView* list = frame->NodeList();
  list->setCurrentIndex(Shown()->index(1, 0));
  ASSERT_NE(list->SelectedNode(), nullptr);
  EXPECT_EQ(list->SelectedNode()->ipAddress, Cell(1, kIp).toStdString());
}

TEST_F(InventoryTest, FilterNarrowsByAnyShownTextOrMemoAndTheCountsFollow) {
  OpenFrame();
  tree.nodes.FindByKey("10.0.0.10")->memo.clear();
  tree.nodes.FindByKey("10.0.0.10")->memo = "rack 4 second floor";
  const std::string maker(CVendorRegistry::Shared().Table()->Lookup(*ParseMac48("00:11:22:00:00:00")));
  const struct {
    QString text;
    QStringList shown;
  } cases[] = {
      {"workstation", {"10.0.0.9"}},                    // name, either case
      {"lab", {"10.0.0.9", "10.0.0.100"}},              // name or workgroup
      {"44:99", {"10.0.0.100", "9.0.0.1"}},             // MAC
      {"ランダム", {"10.0.0.9"}},                        // the random-MAC mark
      {QString::fromStdString(maker.substr(0, 4)), {"10.0.0.10", "10.0.0.100", "9.0.0.1"}},
      {"second floor", {"10.0.0.10"}},                  // memo
      {"10.0.0.1", {"10.0.0.10", "10.0.0.100"}},        // address text
      {"nothing like it", {}},
      {"", {"10.0.0.10", "10.0.0.9", "10.0.0.100", "9.0.0.1"}},
  };
  for (const auto& c : cases) {
    frame->NodeFilter()->setText(c.text);
    EXPECT_EQ(ShownAddresses(), c.shown) << c.text.toStdString();
    EXPECT_EQ(frame->NodeCountsText(), QString("表示 %1 / 全 4 ノード").arg(c.shown.size()))
        << c.text.toStdString();
  }
  // The filter narrows the rows shown; the tree's selection still lists all of them, and
  // they come back as the filter is cleared.
  frame->NodeFilter()->setText("alpha");
  EXPECT_EQ(frame->NodeList()->RowCount(), 1);
  frame->NodeFilter()->setText("");
  EXPECT_EQ(frame->NodeList()->RowCount(), 4);
}

TEST_F(InventoryTest, ExportWritesTheRowsShownAndParsesBack) {
  OpenFrame();
  frame->show();
  const QString memo = "rack 4, \"left\"\r\n経理部の複合機";
  tree.nodes.FindByKey("10.0.0.10")->memo = memo.toStdString();
  ClickHeader(kIp);
  frame->NodeFilter()->setText("10.0.0");  // three rows, in address order
  const QStringList expected = {"10.0.0.9", "10.0.0.10", "10.0.0.100"};
  ASSERT_EQ(ShownAddresses(), expected);

  const QString csvPath = dir.filePath("nodes.csv"), jsonPath = dir.filePath("nodes.json");
  ASSERT_EQ(ExportNodes(tree, frame->NodeList()->ShownNodeIds(), csvPath), "");
  ASSERT_EQ(ExportNodes(tree, frame->NodeList()->ShownNodeIds(), jsonPath), "");

  QFile csvFile(csvPath), jsonFile(jsonPath);
  ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly) && jsonFile.open(QIODevice::ReadOnly));
  const std::vector<QStringList> csv = ParseCsv(QString::fromUtf8(csvFile.readAll()));
  const QJsonArray json = QJsonDocument::fromJson(jsonFile.readAll()).array();
  ASSERT_EQ(csv.size(), 4u);
  EXPECT_EQ(csv[0], QStringList({"ip", "mac", "vendor", "name", "workgroup", "type", "dhcp", "watched",
                                 "state", "lastReply", "memo", "items", "hostName", "ipv6"}));
  ASSERT_EQ(json.size(), 3);
  for (int row = 0; row < 3; ++row) {
    const QStringList& line = csv[size_t(row) + 1];
    const QJsonObject object = json[row].toObject();
    const struct {
      int column;
      const char* key;
    } shown[] = {{kIp, "ip"}, {kMac, "mac"}, {kMaker, "vendor"}, {kName, "name"}, {kGroup, "workgroup"}};
    for (const auto& s : shown) {
      EXPECT_EQ(line[csv[0].indexOf(s.key)], Cell(row, s.column)) << row << s.key;
      EXPECT_EQ(object[s.key].toString(), Cell(row, s.column)) << row << s.key;
    }
  }
  EXPECT_EQ(csv[2][10], memo);
  EXPECT_EQ(json[1].toObject()["memo"].toString(), memo);
  EXPECT_EQ(json[0].toObject()["vendor"].toString(), "ランダムMAC");

  // A file that cannot be written is reported and nothing is left behind.
  const QString bad = dir.filePath("missing/nodes.csv");
  EXPECT_FALSE(ExportNodes(tree, frame->NodeList()->ShownNodeIds(), bad).isEmpty());
  EXPECT_FALSE(QFile::exists(bad));
}

TEST_F(InventoryTest, LayoutIsRememberedAndOtherSettingsKeepTheirKeys) {
  OpenFrame();
  frame->show();
  EXPECT_EQ(frame->size(), QSize(640, 480));  // the first start
  frame->resize(900, 700);
  frame->NodeList()->header()->resizeSection(kName, 180);
  frame->OutputView()->NewNodeList()->header()->resizeSection(kMaker, 150);
  frame->findChild<QSplitter*>("columns")->setSizes({400, 500});
  emit frame->findChild<QSplitter*>("columns")->splitterMoved(400, 1);
  frame->RunCommand(cmd::ViewToolbar);
  frame->RunCommand(cmd::ViewOutput);
  CloseFrame();
  QSettings ini(QString::fromStdString(Path("hostwarden.ini")), QSettings::IniFormat);
  EXPECT_TRUE(ini.childGroups().contains("Window"));
  EXPECT_FALSE(ini.contains("Window/ARPDELAY"));

  OpenFrame();
  frame->show();
  QApplication::processEvents();
  EXPECT_EQ(frame->size(), QSize(900, 700));
  EXPECT_EQ(frame->NodeList()->header()->sectionSize(kName), 180);
  EXPECT_EQ(frame->OutputView()->NewNodeList()->header()->sectionSize(kMaker), 150);
  auto* columns = frame->findChild<QSplitter*>("columns");
  EXPECT_NEAR(double(columns->sizes()[0]) / (columns->sizes()[0] + columns->sizes()[1]), 400.0 / 900, 0.02);
  EXPECT_FALSE(frame->findChild<QToolBar*>("toolbar")->isVisible());
  EXPECT_TRUE(frame->OutputVisible());
}

TEST_F(InventoryTest, DamagedLayoutValuesFallBackToTheFirstStart) {
  {
    QSettings ini(QString::fromStdString(Path("hostwarden.ini")), QSettings::IniFormat);
    ini.setValue("Window/Geometry", "%%%not base64");
    ini.setValue("Window/NodeListColumns", "110,-5,abc");
    ini.setValue("Window/ColumnShare", "7");
    ini.setValue("Window/Toolbar", "maybe");
  }
  OpenFrame();
  frame->show();
  QApplication::processEvents();
  EXPECT_EQ(frame->size(), QSize(640, 480));
  EXPECT_EQ(frame->NodeList()->header()->sectionSize(kIp), 110);
  EXPECT_EQ(frame->NodeList()->header()->sectionSize(kName), 105);
  EXPECT_TRUE(frame->findChild<QToolBar*>("toolbar")->isVisible());
}

TEST_F(InventoryTest, DividerDoubleClickFitsTheColumnAndTheSmallestWindowCutsNothing) {
  OpenFrame();
  frame->show();
  QHeaderView* header = frame->NodeList()->header();
  const int row = RowOf("10.0.0.9");
  const int needed = frame->NodeList()->fontMetrics().horizontalAdvance(Cell(row, kName));
  ASSERT_GT(needed, header->sectionSize(kName) - 10) << "the name is cut at the first start";
  QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                     QPoint(header->sectionViewportPosition(kName) + header->sectionSize(kName) - 1,
                            header->height() / 2));
  EXPECT_GE(header->sectionSize(kName), needed);

  frame->resize(frame->minimumSize());
  QApplication::processEvents();
  EXPECT_EQ(frame->size(), frame->minimumSize());
  QToolBar* toolbar = frame->findChild<QToolBar*>("toolbar");
  for (QAction* action : toolbar->actions()) {
    if (action->isSeparator()) continue;
    QWidget* button = toolbar->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
  }
  for (QAction* menu : frame->menuBar()->actions())
    EXPECT_FALSE(frame->menuBar()->actionGeometry(menu).isEmpty()) << menu->text().toStdString();
}

// A scan over the in-process network: its summary lands in the output log, and the node
// counts follow the new nodes.
TEST_F(InventoryTest, ScanEndsWithASummaryLineInTheLog) {
  net.SetHost("10.77.9.5", {{0x00, 0x1B, 0x21, 0x00, 0x00, 0x05}, {{"NODE5"}, {"LABGROUP", 0x00, true}}});
  net.SetHost("10.77.9.6", {{0x02, 0x48, 0x57, 0x00, 0x00, 0x06}, {}});
  ASSERT_NO_FATAL_FAILURE(OpenAndScan());  // fourteen addresses
  const QString log = frame->OutputView()->LogText();
  EXPECT_TRUE(log.contains(QRegularExpression(
      "スキャン: \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d - \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  "
      "14 アドレス、応答 2、新規ノード 2、取得した名前 2")))
      << log.toStdString();
  EXPECT_EQ(log.count("スキャン: "), 1);
  EXPECT_EQ(frame->NodeCountsText(), "表示 7 / 全 7 ノード");
}

}  // namespace
}  // namespace hw::test
