// The main window: frame, menus, toolbar, status bar, layout, view toggles, start-up settings
// and the exit flow.
#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include "core/result.h"
#include "core/version.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/interfacebar.h"
#include "ui/nodelistview.h"
#include "ui/nodetreeview.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "ui/progressstrip.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

QStringList MenuEntries(QMenu* menu) {
  QStringList entries;
  for (QAction* a : menu->actions()) entries << (a->isSeparator() ? QString("-") : a->text());
  return entries;
}

TEST_F(FrameTest, FrameMenusAndToolbarCarryTheCommandsInOrder) {
  OpenFrame();
  // The title follows the build's version, as the about box does.
  EXPECT_EQ(frame->windowTitle(), QString("Hostwarden Ver. β") + kVersion);
  EXPECT_EQ(frame->size(), QSize(640, 480));

  QList<QAction*> menus = frame->menuBar()->actions();
  QStringList titles;
  for (QAction* m : menus) titles << m->text();
  EXPECT_EQ(titles, QStringList({"ファイル(&F)", "表示(&V)", "ノード操作(&N)", "ネットワーク操作(&L)",
                                 "設定(&C)", "ヘルプ(&H)"}));
  const std::vector<QStringList> expected = {
      {"エクスポート(&X)...", "-", "終了(&E)"},
      {"ツールバー(&T)", "ステータスバー(&S)", "インターフェイス選択(&I)", "出力ウインドウ(&O)"},
      {"ノード詳細(&N)", "Ping(&P)", "ポートスキャン(&S)", "リモート接続(&R)", "WakeOnLAN(&W)",
       "共有フォルダを開く(&F)", "削除(&D)"},
      {"スキャン(&S)", "監視モード(&W)", "ARPガード"},
      {"TCPサービス一覧(&T)", "動作設定(&A)"},
      {"バージョン情報(&V)"}};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(MenuEntries(menus[int(i)]->menu()), expected[i]);
  // The File menu's separator is drawn.
  QMenu* file = menus[0]->menu();
  file->popup(QPoint(0, 0));
  EXPECT_GT(file->actionGeometry(file->actions()[1]).height(), 0);
  file->hide();

  auto* toolbar = frame->findChild<QToolBar*>("toolbar");
  ASSERT_NE(toolbar, nullptr);
  QStringList buttons;
  for (QAction* a : toolbar->actions()) buttons << (a->isSeparator() ? QString("-") : a->toolTip());
  EXPECT_EQ(buttons, QStringList({"出力ウインドウ", "インターフェイス選択画面", "-", "ノード詳細", "Ping",
                                  "ポートスキャン", "リモート接続", "WakeOnLAN", "共有フォルダ", "削除", "-",
                                  "スキャン実行", "監視モード", "-", "TCPサービス一覧", "動作設定", "-",
                                  "バージョン情報"}));
  EXPECT_EQ(toolbar->iconSize(), QSize(16, 16));
  EXPECT_EQ(toolbar->toolButtonStyle(), Qt::ToolButtonIconOnly);
  for (QAction* a : toolbar->actions()) {
    if (a->isSeparator()) continue;
    EXPECT_FALSE(a->icon().isNull()) << a->toolTip().toStdString();
    int id = a->data().toInt();
    bool check = id == cmd::ViewOutput || id == cmd::ViewInterfaceBar || id == cmd::Watch;
    EXPECT_EQ(a->isCheckable(), check) << id;
  }
}

TEST_F(FrameTest, MenuPromptsAndTooltips) {
  OpenFrame();
  struct Case {
    int id;
    const char* prompt;
    const char* tooltip;
  };
  const Case cases[] = {
      {cmd::AppExit, "アプリケーションを終了します", "終了"},
      {cmd::ViewInterfaceBar, "ネットワークインターフェイス選択画面の表示/非表示を切り替えます", "インターフェイス選択画面"},
      {cmd::Scan, "ローカルネットワークをスキャンし、新規ノードを検出します", "スキャン実行"},
      {cmd::ServiceList, "TCPサービス一覧を設定します(ポートスキャン及び監視対象項目にて使用)", "TCPサービス一覧"},
      {cmd::WakeOnLan, "選択されているノードに対しWakeOnLANによる起動を試みます", "WakeOnLAN"},
  };
  for (const Case& c : cases) {
    QAction* a = frame->Commands().Action(c.id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->statusTip(), QString::fromUtf8(c.prompt));
    EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.tooltip));
  }
  EXPECT_EQ(frame->StatusText(), "Ready");
  // A highlighted item's prompt shows in the status bar.
  frame->Commands().Action(cmd::Scan)->showStatusText(frame.get());
  EXPECT_EQ(frame->statusBar()->currentMessage(),
            QString::fromUtf8("ローカルネットワークをスキャンし、新規ノードを検出します"));
}

TEST_F(FrameTest, ProfileCommandsOnlySayTheyAreUnderDevelopment) {
  OpenFrame();
  for (int id : {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::FileSaveAs}) {
    messages.Clear();
    frame->RunCommand(id);
    ASSERT_EQ(messages.Shown().size(), 1u) << id;
    EXPECT_EQ(messages.Shown()[0].text, "現在開発中の機能です...");
    EXPECT_EQ(messages.Shown()[0].caption, "Hostwarden");
    EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.Shown()[0].buttons, MessageButtons::Ok);
  }
  EXPECT_FALSE(Exists("hostwarden.ini"));
}

TEST_F(FrameTest, StartStateHidesTheOutputPaneAndListsEveryNode) {
  OpenFrame();
  frame->show();
  QApplication::processEvents();
  EXPECT_FALSE(frame->OutputVisible());
  EXPECT_TRUE(frame->OutputPane()->isHidden());
  EXPECT_FALSE(frame->Commands().IsChecked(cmd::ViewOutput));
  for (int id : {cmd::ViewToolbar, cmd::ViewStatusBar, cmd::ViewInterfaceBar})
    EXPECT_TRUE(frame->Commands().IsChecked(id)) << id;
  EXPECT_TRUE(frame->Strip()->isHidden());
  EXPECT_EQ(frame->OutputPane()->Title(), "出力");
  EXPECT_EQ(frame->NodeTree()->currentItem()->text(0), "全ノード一覧");
  EXPECT_EQ(ListedAddresses(), std::vector<std::string>({"192.168.1.10", "192.168.1.20", "192.168.0.5", "192.168.1.30"}));
  EXPECT_EQ(frame->NodeList()->SelectedNode(), tree.nodes.At(0));
  // Layout: the bar is 55 high, the left column a quarter of the width.
  auto* bar = frame->findChild<CInterfaceBar*>("interfaceBar");
  EXPECT_EQ(bar->height(), 55);
  auto* left = frame->findChild<QWidget*>("leftColumn");
  auto* columns = frame->findChild<QSplitter*>("columns");
  EXPECT_NEAR(double(left->width()) / (columns->width() - columns->handleWidth()), 0.25, 0.01);
  frame->resize(1000, 700);
  QApplication::processEvents();
  EXPECT_NEAR(double(left->width()) / (columns->width() - columns->handleWidth()), 0.25, 0.01);
}

TEST_F(FrameTest, StartupSettingsHideTheBars) {
  struct Case {
    int hideIfcfg, hideStatbar;
  };
  for (Case c : {Case{1, 0}, Case{0, 1}, Case{1, 1}, Case{0, 0}}) {
    Settings s;
    s.hideIfcfg = c.hideIfcfg;
    s.hideStatbar = c.hideStatbar;
    OpenFrame(s);
    SCOPED_TRACE(testing::Message() << c.hideIfcfg << c.hideStatbar);
    EXPECT_EQ(frame->findChild<CInterfaceBar*>("interfaceBar")->isHidden(), c.hideIfcfg == 1);
    EXPECT_EQ(frame->Commands().IsChecked(cmd::ViewInterfaceBar), c.hideIfcfg == 0);
    EXPECT_EQ(frame->statusBar()->isHidden(), c.hideStatbar == 1);
    EXPECT_EQ(frame->Commands().IsChecked(cmd::ViewStatusBar), c.hideStatbar == 0);
    // Toggling brings the status bar back.
    if (c.hideStatbar) {
      frame->RunCommand(cmd::ViewStatusBar);
      EXPECT_FALSE(frame->statusBar()->isHidden());
      EXPECT_TRUE(frame->Commands().IsChecked(cmd::ViewStatusBar));
    }
    CloseFrame();
  }
}

TEST_F(FrameTest, ViewTogglesFlipVisibilityAndCheck) {
  OpenFrame();
  struct Case {
    int id;
    const char* widget;
  };
  for (Case c : {Case{cmd::ViewToolbar, "toolbar"}, Case{cmd::ViewStatusBar, "statusBar"},
                 Case{cmd::ViewInterfaceBar, "interfaceBar"}, Case{cmd::ViewOutput, "outputPane"}}) {
    QWidget* w = frame->findChild<QWidget*>(c.widget);
    ASSERT_NE(w, nullptr) << c.widget;
    bool shown = !w->isHidden();
    EXPECT_EQ(frame->Commands().IsChecked(c.id), shown) << c.widget;
    frame->RunCommand(c.id);
    EXPECT_EQ(w->isHidden(), shown) << c.widget;
    EXPECT_EQ(frame->Commands().IsChecked(c.id), !shown) << c.widget;
    // The toolbar button works the same way as the menu item.
    frame->Commands().Action(c.id)->trigger();
    EXPECT_EQ(w->isHidden(), !shown) << c.widget;
    EXPECT_EQ(frame->Commands().IsChecked(c.id), shown) << c.widget;
  }
}

TEST_F(FrameTest, OutputPaneCloseButtonHidesItAndCommandShowsItAgain) {
  OpenFrame();
  frame->show();
  frame->RunCommand(cmd::ViewOutput);
  ASSERT_TRUE(frame->OutputVisible());
  frame->findChild<QToolButton*>("outputPaneClose")->click();
  EXPECT_FALSE(frame->OutputVisible());
  EXPECT_TRUE(frame->OutputPane()->isHidden());
  EXPECT_FALSE(frame->Commands().IsChecked(cmd::ViewOutput));
  frame->RunCommand(cmd::ViewOutput);
  QApplication::processEvents();
  EXPECT_FALSE(frame->OutputPane()->isHidden());
  auto* right = frame->findChild<QSplitter*>("rightColumn");
  EXPECT_NEAR(double(right->widget(0)->height()) / (right->height() - right->handleWidth()), 0.5, 0.02);
}

TEST_F(FrameTest, ShowOutputTabShowsTheHiddenPaneOnThatTab) {
  OpenFrame();
  ASSERT_FALSE(frame->OutputVisible());
  frame->ShowOutputTab(kTabNewNodes);
  EXPECT_TRUE(frame->OutputVisible());
  EXPECT_TRUE(frame->Commands().IsChecked(cmd::ViewOutput));
  EXPECT_EQ(frame->OutputView()->currentIndex(), kTabNewNodes);
  EXPECT_EQ(frame->OutputPane()->Title(), "新規検出ﾉｰﾄﾞ");
}

TEST_F(FrameTest, WatchCommandSwitchesTheWindowIntoAndOutOfWatchMode) {
  OpenFrame();
  frame->show();
  frame->RunCommand(cmd::Watch);
  EXPECT_TRUE(frame->WatchMode());
  EXPECT_TRUE(frame->Commands().IsChecked(cmd::Watch));
  EXPECT_FALSE(frame->Strip()->isHidden());
  EXPECT_EQ(frame->StatusText(), "監視モード実行中...");
  EXPECT_EQ(frame->NodeTree()->currentItem()->text(0), "監視対象ノード");
  EXPECT_EQ(ListedAddresses(), std::vector<std::string>({"192.168.1.10", "192.168.1.20", "192.168.1.30"}));
  EXPECT_EQ(frame->OutputView()->currentIndex(), kTabWatchStatus);
  EXPECT_EQ(frame->OutputPane()->Title(), "監視ｽﾃｰﾀｽ -[ 192.168.1.10 ]-");
  // At 640 x 480 the tree keeps its 260 pixels above the strip.
  QApplication::processEvents();
  EXPECT_EQ(frame->NodeTree()->height(), 260);

  frame->NodeList()->SetRowState(tree.nodes.At(0)->recordId, WatchStatus::Down);
  frame->RunCommand(cmd::Watch);
  EXPECT_FALSE(frame->WatchMode());
  EXPECT_FALSE(frame->Commands().IsChecked(cmd::Watch));
  EXPECT_TRUE(frame->Strip()->isHidden());
  EXPECT_EQ(frame->StatusText(), "Ready");
  EXPECT_EQ(frame->NodeList()->StatusImageAt(0), 0);
}

TEST_F(FrameTest, FirstIdleRunsScanThenWatchOnlyOnce) {
  Settings s;
  s.execScan = 1;
  s.execWatching = 1;
  OpenFrame(s);
  EXPECT_FALSE(frame->WatchMode());
  frame->show();
  ASSERT_TRUE(PumpUntil([&] { return frame->WatchMode(); }));
  // The scan ran first: on an interface without address it is refused with a message.
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_NE(messages.Shown()[0].text.find("hwtest0"), std::string::npos) << messages.Shown()[0].text;
  frame->hide();
  frame->show();
  QApplication::processEvents();
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_TRUE(frame->WatchMode());
}

TEST_F(FrameTest, CommandStatesFromTheEngineShowInMenuAndToolbar) {
  OpenFrame();
  auto* toolbar = frame->findChild<QToolBar*>("toolbar");
  QAction* scan = frame->Commands().Action(cmd::Scan);
  auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(scan));
  ASSERT_NE(button, nullptr);
  frame->SetCommandEnabled(cmd::Scan, false);
  EXPECT_FALSE(scan->isEnabled());
  EXPECT_FALSE(button->isEnabled());
  frame->RunCommand(cmd::Scan);  // a disabled command does nothing
  EXPECT_TRUE(messages.Shown().empty());
  frame->SetCommandEnabled(cmd::Scan, true);
  EXPECT_TRUE(button->isEnabled());
  frame->SetStatusText("Ping実行中...");
  EXPECT_EQ(frame->StatusText(), "Ping実行中...");
}

// The exit question, from the exit command and from the close box.
struct ExitCase {
  MessageAnswer answer;
  bool fromMenu;
  bool closes;
  bool profileWritten;
};

class ExitTest : public FrameTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitTest, AnswerDecidesSavingAndClosing) {
  const ExitCase c = GetParam();
  OpenFrame();
  frame->show();
  RemoveProfileFiles();
  messages.Answer(c.answer);
  if (c.fromMenu) {
    frame->RunCommand(cmd::AppExit);
    QApplication::processEvents();  // the posted close
  } else {
    frame->close();
  }
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "データを保存して終了しますか？");
  EXPECT_EQ(messages.Shown()[0].caption, "Hostwarden");
  EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Question);
  EXPECT_EQ(messages.Shown()[0].buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(frame->isVisible(), !c.closes);
  for (const char* file : {"node.hwd", "ipseg.hwd", "service.hwd"})
    EXPECT_EQ(Exists(file), c.profileWritten) << file;
  EXPECT_FALSE(Exists("hostwarden.ini"));
  if (c.closes) {
    CloseFrame();
    EXPECT_TRUE(Exists("hostwarden.ini"));
  }
  // The posted close does not ask again.
  EXPECT_EQ(messages.Shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ExitTest,
                         ::testing::Values(ExitCase{MessageAnswer::Yes, true, true, true},
                                           ExitCase{MessageAnswer::No, true, true, false},
                                           ExitCase{MessageAnswer::Cancel, true, false, false},
                                           ExitCase{MessageAnswer::Yes, false, true, true},
                                           ExitCase{MessageAnswer::No, false, true, false},
                                           ExitCase{MessageAnswer::Cancel, false, false, false}));

TEST_F(FrameTest, FailedSaveAtExitIsShownAndKeepsTheWindowOpen) {
  OpenFrame();
  frame->show();
  files.SetDirectory(Path("missing/folder"));
  messages.Answer(MessageAnswer::Yes);
  frame->close();
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[1].icon, MessageIcon::Warning);
  LastResult last = gds.GetLastResult();
  EXPECT_NE(last.code, 0);
  EXPECT_NE(messages.Shown()[1].text.find(ResultText(last.code)), std::string::npos) << messages.Shown()[1].text;
  EXPECT_NE(messages.Shown()[1].text.find(last.detail), std::string::npos);
  EXPECT_TRUE(frame->isVisible());
  // The operator may still leave without saving.
  messages.Answer(MessageAnswer::No);
  frame->close();
  EXPECT_FALSE(frame->isVisible());
}

}  // namespace
}  // namespace hw::test
