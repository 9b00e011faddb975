// The node detail dialog with its watch-item selection, and the TCP service list with its
// edit dialog: what they show, what they refuse and what they store.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <fstream>
#include <sstream>

#include "model/profilefiles.h"
#include "model/watchsnapshot.h"
#include "ui/commands.h"
#include "ui/nodedetaildialog.h"
#include "ui/nodelistview.h"
#include "ui/outputview.h"
#include "ui/serviceeditdialog.h"
#include "ui/servicelistdialog.h"
#include "ui/watchitemselectdialog.h"
#include "modaldialog.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

CItemPScan Service(int port, const char* name, uint8_t scanEnabled = 1) {
  CItemPScan s;
  s.port = port;
  s.scanEnabled = scanEnabled;
  s.serviceName = name;
  s.description = std::string(name) + " service";
  return s;
}

WatchItem Item(uint16_t port, uint8_t enabled) {
  WatchItem item;
  item.port = port;
  item.enabled = enabled;
  item.state = ItemState::Ok;
  return item;
}

class NodeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.ReplaceServices({Service(443, "https"), Service(21, "ftp"), Service(80, "http")});
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = "10.77.0.5";
    node->macAddress = "02:48:57:4C:00:05";
    node->memo = "line one\r\n\tindented";
    node->nodeType = NodeType::Server;
    node->watchEnabled = 1;
    node->arpItemChecked = 0;
    node->ResizeWatchItems(2);
    node->watchItems[0] = Item(80, 1);
    node->watchItems[1] = Item(8080, 0);  // no service has this port
    id = tree.AddNode(std::move(node))->recordId;
  }
  const CItemNode& Node() { return *tree.nodes.FindById(id); }
  template <class W>
  W* Child(QWidget& dialog, const char* name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static std::vector<std::string> Rows(QTreeWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QTreeWidgetItem* r = list->topLevelItem(i);
      rows.push_back(r->text(0).toStdString() + "|" + r->text(1).toStdString() + "|" +
                     (r->checkState(0) == Qt::Checked ? "on" : "off"));
    }
    return rows;
  }

  MessageScript messages;
  CDataTree tree;
  RecordId id = 0;
};

TEST_F(NodeDialogTest, OpensOnTheNodeWithTheArpRowShowingItsFlagAndUnknownPortsAsStars) {
  CNodeDetailDialog dialog(tree, id, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "ノード詳細");
  auto* type = Child<QComboBox>(dialog, "nodeType");
  ASSERT_EQ(type->count(), 9);
  EXPECT_EQ(type->currentIndex(), 3);
  EXPECT_EQ(type->itemText(8), "Webカメラ");
  EXPECT_FALSE(Child<QLineEdit>(dialog, "ipAddress")->isEnabled());
  EXPECT_TRUE(Child<QLineEdit>(dialog, "macAddress")->isReadOnly());
  EXPECT_EQ(Child<QPlainTextEdit>(dialog, "memo")->toPlainText(), "line one\n\tindented");
  EXPECT_TRUE(Child<QLineEdit>(dialog, "hostName")->isReadOnly());
  EXPECT_EQ(Child<QLineEdit>(dialog, "hostName")->text(), "");
  tree.EditNode(id, [](CItemNode& n) { n.hostName = "web-2f.local"; });
  CNodeDetailDialog named(tree, id, nullptr);
  EXPECT_EQ(Child<QLineEdit>(named, "hostName")->text(), "web-2f.local");
  EXPECT_EQ(Rows(dialog.WatchList()),
            (std::vector<std::string>{"ARP|-|off", "http|80|on", "***|8080|off"}));
}

struct WatchRuleCase {
  const char* name;
  bool watchOnOpen;
  std::vector<std::string> steps;  // "toggle", "select N"
  bool listEnabled, addEnabled, deleteEnabled;
};

class WatchRuleTest : public NodeDialogTest, public ::testing::WithParamInterface<WatchRuleCase> {};

TEST_P(WatchRuleTest, ControlsFollowTheWatchBoxAndTheSelectedRow) {
  const WatchRuleCase& c = GetParam();
  tree.EditNode(id, [&](CItemNode& n) { n.watchEnabled = c.watchOnOpen; });
  CNodeDetailDialog dialog(tree, id, nullptr);
  auto* watch = Child<QCheckBox>(dialog, "watchEnabled");
  for (const std::string& step : c.steps) {
    if (step == "toggle") watch->click();
    else dialog.WatchList()->setCurrentItem(dialog.WatchList()->topLevelItem(std::stoi(step.substr(7))));
  }
  EXPECT_EQ(dialog.WatchList()->isEnabled(), c.listEnabled);
  EXPECT_EQ(Child<QPushButton>(dialog, "addWatchItem")->isEnabled(), c.addEnabled);
  EXPECT_EQ(Child<QPushButton>(dialog, "deleteWatchItem")->isEnabled(), c.deleteEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchRuleTest,
    ::testing::Values(WatchRuleCase{"offOnOpen", false, {}, false, false, false},
                      WatchRuleCase{"onOnOpen", true, {}, true, true, false},
                      WatchRuleCase{"serviceRow", true, {"select 1"}, true, true, true},
                      WatchRuleCase{"arpRow", true, {"select 2", "select 0"}, true, true, false},
                      WatchRuleCase{"switchedOff", true, {"select 1", "toggle"}, false, false, false},
                      WatchRuleCase{"switchedOn", false, {"toggle"}, true, true, false},
                      WatchRuleCase{"onAgainNeedsARow", true, {"select 1", "toggle", "toggle"}, true, true, false}),
    [](const ::testing::TestParamInfo<WatchRuleCase>& info) { return std::string(info.param.name); });

TEST_F(NodeDialogTest, DeleteNeverTakesTheArpRow) {
  CNodeDetailDialog dialog(tree, id, nullptr);
  auto* del = Child<QPushButton>(dialog, "deleteWatchItem");
  dialog.WatchList()->setCurrentItem(dialog.WatchList()->topLevelItem(1));
  del->click();
  dialog.WatchList()->setCurrentItem(dialog.WatchList()->topLevelItem(0));
  del->click();  // disabled: nothing happens
  EXPECT_EQ(Rows(dialog.WatchList()), (std::vector<std::string>{"ARP|-|off", "***|8080|off"}));
}

TEST_F(NodeDialogTest, SelectionAddsByButtonOrDoubleClick) {
  CNodeDetailDialog dialog(tree, id, nullptr);
  OnModal<CWatchItemSelectDialog>([](CWatchItemSelectDialog& select) {
    EXPECT_EQ(select.windowTitle(), "追加する監視項目を選択してください");
    QTreeWidget* list = select.List();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "21");  // sorted by port
    EXPECT_EQ(list->topLevelItem(2)->text(1), "https");
    auto* add = select.findChild<QPushButton*>("add");
    EXPECT_FALSE(add->isEnabled());
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_TRUE(add->isEnabled());
    add->click();
  });
  dialog.AddWatchItem();
  OnModal<CWatchItemSelectDialog>([](CWatchItemSelectDialog& select) { DoubleClick(select.List(), 0); });
  dialog.AddWatchItem();
  OnModal<CWatchItemSelectDialog>([](CWatchItemSelectDialog& select) {
    select.findChild<QPushButton*>("cancel")->click();
  });
  dialog.AddWatchItem();
  EXPECT_EQ(Rows(dialog.WatchList()), (std::vector<std::string>{"ARP|-|off", "http|80|on", "***|8080|off",
                                                                "https|443|on", "ftp|21|on"}));
  dialog.Store();
  EXPECT_EQ(dialog.result(), CNodeDetailDialog::kStored);
  const CItemNode& n = Node();
  ASSERT_EQ(n.watchItemCount, 4);
  EXPECT_EQ(n.watchItems[2].port, 443);
  EXPECT_EQ(n.watchItems[3].port, 21);
  EXPECT_EQ(n.watchItems[3].enabled, 1);
}

TEST_F(NodeDialogTest, SettingsStoresEveryFieldInOneEditAndTheArpBoxAsShown) {
  CNodeDetailDialog dialog(tree, id, nullptr);
  Child<QComboBox>(dialog, "nodeType")->setCurrentIndex(8);
  Child<QCheckBox>(dialog, "dhcpAssigned")->setChecked(true);
  Child<QLineEdit>(dialog, "remoteCommand")->setText("vncviewer %IP");
  dialog.WatchList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
  dialog.WatchList()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  dialog.Store();
  ASSERT_EQ(dialog.result(), CNodeDetailDialog::kStored);
  const CItemNode& n = Node();
  EXPECT_EQ(n.nodeType, NodeType::WebCamera);
  EXPECT_EQ(n.dhcpAssigned, 1);
  EXPECT_EQ(n.arpItemChecked, 1);
  EXPECT_EQ(n.remoteCommand, "vncviewer %IP");
  EXPECT_EQ(n.memo, "line one\r\n\tindented") << "an untouched memo keeps its bytes";
  ASSERT_EQ(n.watchItemCount, 2);
  EXPECT_EQ(n.watchItems[0].enabled, 0) << "an unticked item is kept, switched off";
  EXPECT_EQ(n.watchItems[0].state, ItemState::Unknown) << "replaced items start from unknown";
  EXPECT_EQ(n.watchItems[1].port, 8080);
  // The watch copies the node with its switched-off item; the loop skips such items.
  auto watched = SnapshotWatchedNodes(tree);
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_EQ(watched[0]->watchItems[0].enabled, 0);
  EXPECT_EQ(watched[0]->arpItemChecked, 1);
}

TEST_F(NodeDialogTest, CloseStoresNothing) {
  CNodeDetailDialog dialog(tree, id, nullptr);
  Child<QComboBox>(dialog, "nodeType")->setCurrentIndex(1);
  Child<QCheckBox>(dialog, "watchEnabled")->setChecked(false);
  dialog.WatchList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
  Child<QPushButton>(dialog, "close")->click();
  EXPECT_EQ(dialog.result(), CNodeDetailDialog::kClosed);
  EXPECT_EQ(Node().nodeType, NodeType::Server);
  EXPECT_EQ(Node().watchEnabled, 1);
  EXPECT_EQ(Node().arpItemChecked, 0);
  EXPECT_EQ(Node().watchItems[0].state, ItemState::Ok);
}

struct TextCase {
  const char* name;
  bool memo;              // else the remote command
  std::string typed;      // UTF-8
  std::string stored;     // as code page 932 bytes; empty with refused
  bool refused;
};

class NodeTextTest : public NodeDialogTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(NodeTextTest, TextsAreCutAtWholeCharactersOrRefused) {
  const TextCase& c = GetParam();
  CNodeDetailDialog dialog(tree, id, nullptr);
  if (c.memo) Child<QPlainTextEdit>(dialog, "memo")->setPlainText(QString::fromStdString(c.typed));
  else Child<QLineEdit>(dialog, "remoteCommand")->setText(QString::fromStdString(c.typed));
  dialog.Store();
  const std::string field = c.memo ? Node().memo : Node().remoteCommand;
  if (c.refused) {
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].caption, "入力エラー");
    EXPECT_NE(messages.Shown()[0].text.find("「😀」"), std::string::npos) << messages.Shown()[0].text;
    EXPECT_NE(dialog.result(), CNodeDetailDialog::kStored);
    EXPECT_EQ(Node().nodeType, NodeType::Server);
    EXPECT_EQ(std::string(Node().memo), "line one\r\n\tindented");
    return;
  }
  EXPECT_TRUE(messages.Shown().empty());
  EXPECT_EQ(Utf8ToCp932(field), c.stored);
}

const std::string kA = "\xE3\x81\x82";  // "あ", two bytes in code page 932
std::string Times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodeTextTest,
    ::testing::Values(
        TextCase{"memoAscii300", true, std::string(300, 'm'), std::string(255, 'm'), false},
        TextCase{"memoOddCut", true, "x" + Times(kA, 200), "x" + Times("\x82\xA0", 127), false},
        TextCase{"memoEvenCut", true, Times(kA, 200), Times("\x82\xA0", 127), false},
        TextCase{"memoTabsAndBreaks", true, "a\tb\nc", "a\tb\r\nc", false},
        TextCase{"remote1100", false, std::string(1100, 'r'), std::string(1023, 'r'), false},
        TextCase{"remoteOddCut", false, "r" + Times(kA, 600), "r" + Times("\x82\xA0", 511), false},
        TextCase{"memoEmoji", true, "ok 😀", "", true},
        TextCase{"remoteEmoji", false, "cmd 😀 %IP", "", true}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// --- the service list and edit dialogs

class ServiceDialogTest : public NodeDialogTest {
 protected:
  std::vector<std::string> Ports(CServiceListDialog& dialog) {
    std::vector<std::string> ports;
    for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i)
      ports.push_back(dialog.List()->topLevelItem(i)->text(0).toStdString());
    return ports;
  }
  void AddThroughEditor(CServiceListDialog& dialog, const char* port, const char* name) {
    OnModal<CServiceEditDialog>([port, name](CServiceEditDialog& editor) {
      editor.findChild<QLineEdit*>("port")->setText(port);
      editor.findChild<QLineEdit*>("serviceName")->setText(QString::fromUtf8(name));
      editor.TryAccept();
    });
    dialog.AddService();
  }
};

struct EditCase {
  const char* name;
  int editRow;  // -1: a new service
  const char* port;
  const char* serviceName;
  const char* message;  // nullptr: accepted
};

class EditCheckTest : public ServiceDialogTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditCheckTest, ChecksRunInOrderWithTheirMessages) {
  const EditCase& c = GetParam();
  CServiceListDialog list(tree, nullptr);
  QTreeWidgetItem* row = c.editRow < 0 ? nullptr : list.List()->topLevelItem(c.editRow);
  CServiceEditDialog editor(list, row, nullptr);
  EXPECT_EQ(editor.windowTitle(), "TCPサービス情報");
  editor.findChild<QLineEdit*>("port")->setText(c.port);
  editor.findChild<QLineEdit*>("serviceName")->setText(QString::fromUtf8(c.serviceName));
  editor.TryAccept();
  if (!c.message) {
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(editor.result(), 1);
    EXPECT_EQ(editor.Service().port, std::atoi(c.port));
    return;
  }
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, c.message);
  EXPECT_EQ(messages.Shown()[0].caption, "入力エラー");
  EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Warning);
  EXPECT_EQ(editor.result(), 0) << "the dialog stays open";
}

const char kRange[] = "ポート番号は 1 ～ 65535 までの数値を入力してください。";
const char kDuplicate[] = "すでに同じポート番号のサービスが登録されています。別のポート番号を指定してください。";
const char kNoName[] = "サービス名称は必ず入力してください。";

INSTANTIATE_TEST_SUITE_P(
    Cases, EditCheckTest,
    ::testing::Values(EditCase{"zero", -1, "0", "x", kRange}, EditCase{"above", -1, "65536", "x", kRange},
                      EditCase{"empty", -1, "", "x", kRange}, EditCase{"top", -1, "65535", "x", nullptr},
                      EditCase{"rangeBeforeName", -1, "0", "", kRange},
                      EditCase{"duplicate", -1, "80", "x", kDuplicate},
                      EditCase{"duplicateBeforeName", -1, "443", "", kDuplicate},
                      EditCase{"noName", -1, "8080", "", kNoName},
                      EditCase{"ownPortKept", 1, "80", "web", nullptr},
                      EditCase{"anotherRowsPort", 1, "443", "web", kDuplicate}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(ServiceDialogTest, EditFieldsStopAtTheirLimitsWhileTyping) {
  CServiceListDialog list(tree, nullptr);
  CServiceEditDialog editor(list, nullptr, nullptr);
  auto* port = editor.findChild<QLineEdit*>("port");
  QTest::keyClicks(port, "12a34567");
  EXPECT_EQ(port->text(), "12345");
  auto* name = editor.findChild<QLineEdit*>("serviceName");
  QTest::keyClicks(name, QString(30, 'n'));
  EXPECT_EQ(name->text(), QString(25, 'n'));
  auto* description = editor.findChild<QLineEdit*>("description");
  description->setText(QString("d") + QString::fromStdString(Times(kA, 30)));
  EXPECT_EQ(description->text(), QString("d") + QString::fromStdString(Times(kA, 24))) << "49 bytes: no half";
}

TEST_F(ServiceDialogTest, AddedServicesGoInPortOrderAndEditKeepsTheRowsPlace) {
  CServiceListDialog dialog(tree, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "TCPサービス一覧設定");
  EXPECT_EQ(Ports(dialog), (std::vector<std::string>{"21", "80", "443"}));
  AddThroughEditor(dialog, "8080", "alt");
  AddThroughEditor(dialog, "25", "smtp");
  EXPECT_EQ(Ports(dialog), (std::vector<std::string>{"21", "25", "80", "443", "8080"}));
  dialog.List()->setCurrentItem(dialog.List()->topLevelItem(0));
  OnModal<CServiceEditDialog>([](CServiceEditDialog& editor) {
    editor.findChild<QLineEdit*>("port")->setText("9000");
    editor.TryAccept();
  });
  dialog.EditService();
  EXPECT_EQ(Ports(dialog), (std::vector<std::string>{"9000", "25", "80", "443", "8080"}));
  EXPECT_TRUE(dialog.Changed());
}

TEST_F(ServiceDialogTest, DeleteAsksAndDisablesEditAndDelete) {
  CServiceListDialog dialog(tree, nullptr);
  auto* edit = dialog.findChild<QPushButton*>("edit");
  auto* del = dialog.findChild<QPushButton*>("delete");
  EXPECT_FALSE(edit->isEnabled());
  dialog.List()->setCurrentItem(dialog.List()->topLevelItem(1));
  EXPECT_TRUE(del->isEnabled());
  messages.Answer(MessageAnswer::No);
  del->click();
  messages.Answer(MessageAnswer::Yes);
  del->click();
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[0].text, "80 :http を削除してよろしいですか？");
  EXPECT_EQ(messages.Shown()[0].caption, "確認");
  EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Question);
  EXPECT_EQ(Ports(dialog), (std::vector<std::string>{"21", "443"}));
  EXPECT_FALSE(edit->isEnabled());
  EXPECT_FALSE(del->isEnabled());
  EXPECT_EQ(tree.services.Count(), 3) << "nothing stored before 設定";
}

TEST_F(ServiceDialogTest, CloseAsksOnlyAfterChangesAndTicksAloneAreLost) {
  {
    CServiceListDialog dialog(tree, nullptr);
    dialog.List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dialog.findChild<QPushButton*>("close")->click();
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(dialog.result(), CServiceListDialog::kClosed);
    EXPECT_EQ(tree.services.FindByNumber(21)->scanEnabled, 1);
  }
  CServiceListDialog dialog(tree, nullptr);
  AddThroughEditor(dialog, "8080", "alt");
  messages.Answer(MessageAnswer::No);
  dialog.findChild<QPushButton*>("close")->click();
  ASSERT_EQ(messages.Texts(), std::vector<std::string>{"編集した内容が破棄されます。よろしいですか？"});
  EXPECT_EQ(dialog.result(), 0) << "No keeps the dialog open";
  messages.Answer(MessageAnswer::Yes);
  dialog.findChild<QPushButton*>("close")->click();
  EXPECT_EQ(dialog.result(), CServiceListDialog::kClosed);
  EXPECT_EQ(tree.services.Count(), 3);
}

TEST_F(ServiceDialogTest, SettingsReplacesTheServicesWithTicksReadThen) {
  CServiceListDialog dialog(tree, nullptr);
  AddThroughEditor(dialog, "8080", "alt");
  dialog.List()->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  dialog.Store();
  EXPECT_EQ(dialog.result(), CServiceListDialog::kStored);
  std::vector<std::string> stored;
  for (const CItemPScan& s : tree.ServiceCopies())
    stored.push_back(std::to_string(s.port) + s.serviceName.data() + ":" + std::to_string(s.scanEnabled));
  EXPECT_EQ(stored, (std::vector<std::string>{"21ftp:1", "80http:0", "443https:1", "8080alt:1"}));
}

TEST_F(ServiceDialogTest, DescriptionColumnFollowsTheDialogWidth) {
  CServiceListDialog dialog(tree, nullptr);
  dialog.show();
  for (auto [width, column] : {std::pair{480, 265}, std::pair{505, 265}, std::pair{506, 266}, std::pair{800, 560}}) {
    dialog.resize(width, 300);
    QApplication::processEvents();
    ASSERT_EQ(dialog.width(), width);
    EXPECT_EQ(dialog.List()->columnWidth(2), column) << width;
  }
}

// --- through the window, and a save and load in between

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(FrameTest, WhatTheDialogsStoreSurvivesExitAndRestartByteForByte) {
  OpenFrame();
  tree.ReplaceServices({Service(22, "ssh"), Service(80, "http")});
  // The first row's node through the node list's double-click command.
  const RecordId edited = frame->NodeList()->NodeIdAt(0);
  OnModal<CNodeDetailDialog>([](CNodeDetailDialog& dialog) {
    dialog.findChild<QComboBox*>("nodeType")->setCurrentIndex(8);
    dialog.findChild<QPlainTextEdit*>("memo")->setPlainText(QString::fromUtf8("ﾒﾓ\tです\n二行目"));
    dialog.findChild<QLineEdit*>("remoteCommand")->setText("ssh %IP");
    dialog.WatchList()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    OnModal<CWatchItemSelectDialog>([](CWatchItemSelectDialog& select) { DoubleClick(select.List(), 0); });
    dialog.AddWatchItem();
    dialog.Store();
  });
  frame->RunCommand(cmd::NodeDetail);
  OnModal<CServiceListDialog>([](CServiceListDialog& dialog) {
    OnModal<CServiceEditDialog>([](CServiceEditDialog& editor) {
      editor.findChild<QLineEdit*>("port")->setText("3389");
      editor.findChild<QLineEdit*>("serviceName")->setText(QString::fromUtf8("リモート"));
      editor.findChild<QLineEdit*>("description")->setText(QString::fromUtf8("画面 転送"));
      editor.TryAccept();
    });
    dialog.AddService();
    dialog.List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dialog.Store();
  });
  frame->RunCommand(cmd::ServiceList);
  EXPECT_EQ(frame->NodeList()->NodeAt(0)->nodeType, NodeType::WebCamera) << "the row shows the stored node";

  messages.Answer(MessageAnswer::Yes);
  frame->RunCommand(cmd::AppExit);
  ASSERT_TRUE(PumpUntil([this] { return !frame->isVisible() || messages.Shown().size() == 1; }));
  const std::string nodeFile = FileBytes(Path("node.hwd"));
  const std::string serviceFile = FileBytes(Path("service.hwd"));
  CloseFrame();

  CDataTree restarted;
  CProfileFiles restartedFiles(restarted, dir.path().toStdString() + "/");
  restartedFiles.LoadAll();
  const CItemNode* node = restarted.nodes.FindByKey(tree.nodes.FindById(edited)->ipAddress);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->nodeType, NodeType::WebCamera);
  EXPECT_EQ(node->memo, "ﾒﾓ\tです\r\n二行目");
  EXPECT_NE(nodeFile.find("\xD2\xD3\t\x82\xC5\x82\xB7\r\n\x93\xF1\x8D\x73\x96\xDA"), std::string::npos);
  EXPECT_EQ(node->remoteCommand, "ssh %IP");
  EXPECT_EQ(node->arpItemChecked, 0);
  ASSERT_EQ(node->watchItemCount, 1);
  EXPECT_EQ(node->watchItems[0].port, 22);
  ASSERT_EQ(restarted.services.Count(), 3);
  EXPECT_EQ(restarted.services.At(0)->scanEnabled, 0);
  EXPECT_EQ(restarted.services.At(2)->serviceName, "リモート");
  EXPECT_NE(serviceFile.find("\x83\x8A\x83\x82\x81\x5B\x83\x67"), std::string::npos);
  // Saved again unchanged, the files are the same bytes.
  ASSERT_EQ(restartedFiles.SaveAll(), 0);
  EXPECT_EQ(FileBytes(Path("node.hwd")), nodeFile);
  EXPECT_EQ(FileBytes(Path("service.hwd")), serviceFile);
}

TEST_F(FrameTest, SwitchedOffItemsAndTheArpRowLeaveTheWatchStatusTab) {
  OpenFrame();
  tree.ReplaceServices({Service(22, "ssh"), Service(80, "http")});
  auto watchRows = [this] {
    std::vector<std::string> rows;
    QTreeWidget* list = frame->OutputView()->WatchStatusList();
    for (int i = 0; i < list->topLevelItemCount(); ++i) rows.push_back(list->topLevelItem(i)->text(0).toStdString());
    return rows;
  };
  for (bool on : {true, false}) {
    OnModal<CNodeDetailDialog>([on](CNodeDetailDialog& dialog) {
      QTreeWidget* list = dialog.WatchList();
      for (int tries = 0; list->topLevelItemCount() < 3 && tries < 3; ++tries) {
        const int next = list->topLevelItemCount() - 1;  // ssh, then http
        OnModal<CWatchItemSelectDialog>(
            [next](CWatchItemSelectDialog& select) { DoubleClick(select.List(), next); });
        dialog.AddWatchItem();
      }
      list->topLevelItem(0)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
      list->topLevelItem(2)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
      dialog.Store();
    });
    frame->RunCommand(cmd::NodeDetail);
    EXPECT_EQ(watchRows(), on ? (std::vector<std::string>{"ARP", "ssh", "http"}) : (std::vector<std::string>{"ssh"}));
  }
}

}  // namespace
}  // namespace hw::test
