// The settings sheet, the interface bar, the progress window and strip, and the About box.
#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>

#include "core/uiqueue.h"
#include "core/version.h"
#include "ui/commands.h"
#include "ui/interfacebar.h"
#include "ui/outputview.h"
#include "ui/progressstrip.h"
#include "ui/progressfollower.h"
#include "ui/progresswindow.h"
#include "ui/settingssheet.h"
#include "watch/watchmode.h"
#include "uifixture.h"

namespace hw::test {
namespace {

using namespace ui;

struct FieldEdit {
  int page;
  const char* field;
  const char* text;
};

struct SheetCase {
  const char* name;
  std::vector<FieldEdit> edits;  // pages are visited in this order
  const char* message;           // nullptr: OK is accepted
  int stayPage;
};

class SettingsSheetTest : public ::testing::TestWithParam<SheetCase> {
 protected:
  MessageScript messages;
};

TEST_P(SettingsSheetTest, OkValidatesTheShownPages) {
  const SheetCase& c = GetParam();
  CSettingsSheet sheet(Settings{}, nullptr);
  EXPECT_EQ(sheet.windowTitle(), "動作設定");
  for (const FieldEdit& e : c.edits) {
    sheet.Pages()->setCurrentIndex(e.page);
    auto* field = sheet.findChild<QLineEdit*>(e.field);
    ASSERT_NE(field, nullptr) << e.field;
    field->setText(QString::fromUtf8(e.text));
  }
  sheet.Pages()->setCurrentIndex(0);
  sheet.accept();
  if (!c.message) {
    EXPECT_TRUE(messages.Shown().empty());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    return;
  }
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, c.message);
  EXPECT_EQ(messages.Shown()[0].caption, "入力範囲エラー");
  EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Warning);
  EXPECT_NE(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(sheet.Pages()->currentIndex(), c.stayPage);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SettingsSheetTest,
    ::testing::Values(
        SheetCase{"arpHigh", {{1, "arpDelay", "5000"}}, "ARP送信間隔は 10～1000(msec) として下さい", 1},
        SheetCase{"arpLow", {{1, "arpDelay", "9"}}, "ARP送信間隔は 10～1000(msec) として下さい", 1},
        SheetCase{"arpLeadingZero", {{1, "arpDelay", "0800"}}, nullptr, 0},
        SheetCase{"threads", {{1, "pscanMaxThreads", "61"}}, "最大スレッド数は 5～60 として下さい", 1},
        SheetCase{"pscanEmpty", {{1, "pscanTout", ""}}, "ポートスキャン時のタイムアウトは 500～3000(msec) として下さい", 1},
        SheetCase{"wolZero", {{1, "wolPort", "0"}}, "WakeOnLANのポート番号は 1～65535 として下さい", 1},
        SheetCase{"firstBadFieldWins", {{1, "wolPort", "0"}, {1, "pscanMaxThreads", "4"}}, "最大スレッド数は 5～60 として下さい", 1},
        SheetCase{"idleText", {{2, "idleTime", "abc"}}, "アイドル時間は 1～600(秒) として下さい", 2},
        SheetCase{"offline", {{2, "offlineCnt", "11"}}, "オフライン判定までの周回数は 2～10 として下さい", 2},
        SheetCase{"conn", {{2, "connTout", "499"}}, "TCPサービスのコネクトタイムアウトは 500～3000(msec) として下さい", 2},
        SheetCase{"recv", {{2, "recvTout", "3001"}}, "TCPサービスの受信タイムアウトは 500～3000(msec) として下さい", 2},
        SheetCase{"commBeforeWatch", {{2, "recvTout", "1"}, {1, "arpDelay", "1"}}, "ARP送信間隔は 10～1000(msec) として下さい", 1},
        SheetCase{"validEdits", {{1, "arpDelay", "1000"}, {2, "offlineCnt", "10"}}, nullptr, 0}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

TEST(SettingsSheet, FieldsStartFromTheSettingsAndOkAppliesThem) {
  MessageScript messages;
  Settings s;
  s.arpDelay = 25;
  s.pscanTout = {2, 250000};
  s.execScan = 1;
  CSettingsSheet sheet(s, nullptr);
  EXPECT_EQ(sheet.findChild<QLineEdit*>("arpDelay")->text(), "25");
  EXPECT_EQ(sheet.findChild<QLineEdit*>("pscanTout")->text(), "2250");
  EXPECT_TRUE(sheet.findChild<QCheckBox*>("execScan")->isChecked());
  QStringList tabs;
  for (int i = 0; i < sheet.Pages()->count(); ++i) tabs << sheet.Pages()->tabText(i);
  EXPECT_EQ(tabs, QStringList({"起動時の設定", "通信設定", "監視設定"}));

  sheet.Pages()->setCurrentIndex(1);
  sheet.findChild<QLineEdit*>("arpDelay")->setText("0800");
  sheet.findChild<QCheckBox*>("hideStatbar")->setChecked(true);
  // A page never shown is neither checked nor taken over.
  sheet.findChild<QLineEdit*>("idleTime")->setText("0");
  sheet.accept();
  ASSERT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(sheet.Result().arpDelay, 800);
  EXPECT_EQ(sheet.Result().hideStatbar, 1);
  EXPECT_EQ(sheet.Result().execScan, 1);
  EXPECT_EQ(sheet.Result().idleTime, 30);
}

// The switch sits on the watch page and is kept as [NOTIFICATIONS] HIDE, which reads back.
TEST(SettingsSheet, NotificationSwitchOnTheWatchPageIsStoredAndReadBack) {
  QTemporaryDir dir;
  const std::string ini = dir.filePath("hostwarden.ini").toStdString();
  Settings s;
  for (bool show : {false, true}) {
    CSettingsSheet sheet(s, nullptr);
    auto* box = sheet.findChild<QCheckBox*>("showNotifications");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "デスクトップ通知を表示する");
    EXPECT_EQ(box->parentWidget(), sheet.Pages()->widget(int(SettingsPage::Watch)));
    EXPECT_EQ(box->isChecked(), !show) << "starts from the settings";
    box->setChecked(show);
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.Result().hideNotifications, show ? 0 : 1);
    ASSERT_EQ(SaveSettingsFile(ini, sheet.Result()), 0);
    s = LoadSettingsFile(ini);
    EXPECT_EQ(s.hideNotifications, show ? 0 : 1);
  }
}

// The metrics switch, its address and port sit on the watch page, kept under [WATCHING].
TEST(SettingsSheet, MetricsSwitchOnTheWatchPageIsStoredAndReadBack) {
  QTemporaryDir dir;
  const std::string ini = dir.filePath("hostwarden.ini").toStdString();
  Settings s;
  CSettingsSheet sheet(s, nullptr);
  auto* box = sheet.findChild<QCheckBox*>("metrics");
  auto* address = sheet.findChild<QLineEdit*>("metricsAddress");
  auto* port = sheet.findChild<QSpinBox*>("metricsPort");
  ASSERT_TRUE(box && address && port);
  for (QWidget* w : std::initializer_list<QWidget*>{box, address, port})
    EXPECT_EQ(w->parentWidget(), sheet.Pages()->widget(int(SettingsPage::Watch)));
  EXPECT_FALSE(box->isChecked());
  EXPECT_FALSE(address->isEnabled()) << "the address waits for the switch";
  EXPECT_EQ(address->text(), "127.0.0.1");
  EXPECT_EQ(port->value(), 9464);
  box->setChecked(true);
  EXPECT_TRUE(address->isEnabled() && port->isEnabled());
  address->setText(" 10.77.0.1 ");
  port->setValue(19464);
  sheet.accept();
  ASSERT_EQ(sheet.result(), QDialog::Accepted);
  ASSERT_EQ(SaveSettingsFile(ini, sheet.Result()), 0);
  s = LoadSettingsFile(ini);
  EXPECT_EQ(s.metrics, 1);
  EXPECT_EQ(s.metricsAddress, "10.77.0.1");
  EXPECT_EQ(s.metricsPort, 19464);
}

TEST(SettingsSheet, CommunicationFieldsTakeDigitsOnlyUpToTheirLength) {
  CSettingsSheet sheet(Settings{}, nullptr);
  struct Case {
    const char* field;
    const char* typed;
    const char* kept;
  };
  for (Case c : {Case{"arpDelay", "12a34567", "1234"}, Case{"pscanMaxThreads", "x789", "78"},
                 Case{"wolPort", "6553599", "65535"}, Case{"idleTime", "ab12", "ab1"}}) {
    auto* field = sheet.findChild<QLineEdit*>(c.field);
    field->clear();
    QTest::keyClicks(field, c.typed);
    EXPECT_EQ(field->text(), c.kept) << c.field;
  }
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// [Window] LANGUAGE as stored; "-" when there is none.
std::string StoredLanguage(const std::string& path) {
  QSettings ini(QString::fromStdString(path), QSettings::IniFormat);
  return ini.contains("Window/LANGUAGE") ? ini.value("Window/LANGUAGE").toString().toStdString() : "-";
}

struct LanguageCase {
  const char* name;
  const char* stored;  // nullptr: no settings file
  int shown;           // the combo's index on opening
  int chosen;
  bool ok;
  const char* after;   // StoredLanguage afterwards; nullptr: the file as it was
};

class SettingsSheetLanguageTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  MessageScript messages;
};

TEST_P(SettingsSheetLanguageTest, ComboShowsTheStoredChoiceAndOkWritesAChange) {
  const LanguageCase& c = GetParam();
  QTemporaryDir dir;
  const std::string ini = dir.filePath("hostwarden.ini").toStdString();
  if (c.stored) std::ofstream(ini) << "[NIC]\nSELNIC=hwtest0\n\n[Window]\nLANGUAGE=" << c.stored << "\n";
  const std::string before = FileText(ini);
  CSettingsSheet sheet(Settings{}, nullptr, {ini, ini});
  auto* combo = sheet.findChild<QComboBox*>("language");
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->parentWidget()->parentWidget(), sheet.Pages()->widget(0)) << "in a group on the start-up page";
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(0), "自動");
  EXPECT_EQ(combo->itemText(1), "日本語");
  EXPECT_EQ(combo->itemText(2), "English");
  EXPECT_EQ(combo->currentIndex(), c.shown);
  EXPECT_EQ(sheet.findChild<QLabel*>("languageNote")->text(), "変更は次回の起動から有効になります。");
  combo->setCurrentIndex(c.chosen);
  if (c.ok)
    sheet.accept();
  else
    sheet.reject();
  EXPECT_EQ(sheet.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
  EXPECT_TRUE(messages.Shown().empty());
  if (!c.after) {
    EXPECT_EQ(FileText(ini), before);
    EXPECT_EQ(QFile::exists(QString::fromStdString(ini)), c.stored != nullptr);
    return;
  }
  EXPECT_EQ(StoredLanguage(ini), c.after);
  if (c.stored) {
    EXPECT_NE(FileText(ini).find("SELNIC=hwtest0"), std::string::npos) << "the other keys stay";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SettingsSheetLanguageTest,
    ::testing::Values(LanguageCase{"noneToEnglish", nullptr, 0, 2, true, "en"},
                      LanguageCase{"japaneseToEnglish", "ja", 1, 2, true, "en"},
                      LanguageCase{"englishToAutomatic", "en", 2, 0, true, "-"},
                      LanguageCase{"garbageToJapanese", "klingon", 0, 1, true, "ja"},
                      LanguageCase{"upperCaseIsRead", "EN", 2, 2, true, nullptr},
                      LanguageCase{"unchangedWritesNothing", "ja", 1, 1, true, nullptr},
                      LanguageCase{"garbageKeptAsAutomatic", "klingon", 0, 0, true, nullptr},
                      LanguageCase{"cancelWritesNothing", "ja", 1, 2, false, nullptr},
                      LanguageCase{"cancelCreatesNoFile", nullptr, 0, 2, false, nullptr}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

// A settings file under a regular file cannot be written: the sheet closes with its settings
// and says the language was not kept.
TEST(SettingsSheet, FailedLanguageWriteIsReported) {
  CGlobalDataStorage gds;  // where the failure is recorded
  MessageScript messages;
  QTemporaryDir dir;
  const std::string blocker = dir.filePath("blocker").toStdString();
  std::ofstream(blocker) << "a file, not a folder";
  const std::string ini = blocker + "/hostwarden.ini";
  CSettingsSheet sheet(Settings{}, nullptr, {ini, ini});
  sheet.findChild<QComboBox*>("language")->setCurrentIndex(2);
  sheet.findChild<QCheckBox*>("execScan")->setChecked(true);
  sheet.accept();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(sheet.Result().execScan, 1);
  ASSERT_EQ(messages.Shown().size(), 1u);
  const MessageRequest& box = messages.Shown()[0];
  EXPECT_EQ(box.parent, &sheet);
  EXPECT_EQ(box.icon, MessageIcon::Warning);
  EXPECT_EQ(box.text.rfind("表示言語の設定を保存できませんでした。\r\n\r\n", 0), 0u) << box.text;
  EXPECT_NE(box.text.find(ini + ": Not a directory"), std::string::npos) << box.text;
}

TEST_F(FrameTest, SettingsCommandSavesOnOkOnly) {
  OpenFrame();
  auto answerSheet = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* sheet = dynamic_cast<CSettingsSheet*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      sheet->Pages()->setCurrentIndex(2);
      sheet->findChild<QLineEdit*>("offlineCnt")->setText("7");
      if (ok)
        sheet->accept();
      else
        sheet->reject();
    });
  };
  answerSheet(false);
  frame->RunCommand(cmd::Settings);
  EXPECT_FALSE(Exists("hostwarden.ini"));
  EXPECT_EQ(gds.GetSettings().offlineCnt, 2);
  answerSheet(true);
  frame->RunCommand(cmd::Settings);
  EXPECT_EQ(gds.GetSettings().offlineCnt, 7);
  ASSERT_TRUE(Exists("hostwarden.ini"));
  EXPECT_EQ(LoadSettingsFile(Path("hostwarden.ini")).offlineCnt, 7);
}

// A settings file under a regular file cannot be written, not even by root.
TEST_F(FrameTest, FailedSettingsWritesAreReported) {
  std::ofstream(Path("blocker")) << "a file, not a folder";
  gds.iniPath = Path("blocker") + "/hostwarden.ini";
  OpenFrame();
  frame->OutputView()->setCurrentIndex(kTabNewNodes);
  QTimer::singleShot(0, [] {
    auto* sheet = dynamic_cast<CSettingsSheet*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    sheet->accept();
  });
  frame->RunCommand(cmd::Settings);
  const std::string detail = gds.iniPath + ": Not a directory";
  ASSERT_TRUE(PumpUntil([&] {
    return frame->OutputView()->LogText().contains(
        QString::fromStdString("設定ファイルの書き込みに失敗しました\n  " + detail));
  })) << frame->OutputView()->LogText().toStdString();
  EXPECT_EQ(frame->OutputView()->currentIndex(), kTabOutput);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].parent, frame.get());
  EXPECT_EQ(messages.Shown()[0].icon, MessageIcon::Warning);
  EXPECT_NE(messages.Shown()[0].text.find(detail), std::string::npos) << messages.Shown()[0].text;
  // The write as the window goes tells in a box of its own, the window being gone.
  CloseFrame();
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[1].parent, nullptr);
  EXPECT_NE(messages.Shown()[1].text.find("設定ファイルの書き込みに失敗しました"), std::string::npos)
      << messages.Shown()[1].text;
}

// The window's sheet shows the language of the file the settings came from and keeps the
// choice in its own settings file, beside the settings saved with it.
TEST_F(FrameTest, SettingsCommandKeepsTheLanguageInTheOwnSettingsFile) {
  std::ofstream(Path("installed.ini")) << "[Window]\nLANGUAGE=en\n";
  gds.settingsSourcePath = Path("installed.ini");
  OpenFrame();
  int shown = -1;
  QTimer::singleShot(0, [&shown] {
    auto* sheet = dynamic_cast<CSettingsSheet*>(QApplication::activeModalWidget());
    ASSERT_NE(sheet, nullptr);
    shown = sheet->findChild<QComboBox*>("language")->currentIndex();
    sheet->Pages()->setCurrentIndex(2);
    sheet->findChild<QLineEdit*>("offlineCnt")->setText("7");
    sheet->accept();
  });
  frame->RunCommand(cmd::Settings);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(StoredLanguage(gds.iniPath), "en");
  EXPECT_EQ(LoadSettingsFile(gds.iniPath).offlineCnt, 7) << "the settings saved too";
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FrameTest, InterfaceBarShowsTheSelectedPairAndLocksDuringCapture) {
  gds.SelectPair(1);
  OpenFrame();
  auto* list = frame->findChild<QComboBox*>("interfaceList");
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0), "Test adapter");
  EXPECT_EQ(list->currentIndex(), 1);
  auto text = [&](const char* name) { return frame->findChild<QLineEdit*>(name)->text(); };
  EXPECT_EQ(text("interfaceAddress"), "10.77.9.1");
  EXPECT_EQ(text("interfaceNetmask"), "255.255.255.0");
  EXPECT_EQ(text("interfaceMac"), "02:48:57:00:00:01");
  EXPECT_EQ(text("interfaceDeviceName"), "hwtest1");
  EXPECT_TRUE(frame->findChild<QLineEdit*>("interfaceDeviceName")->isHidden());
  // Picking the first entry selects it; it has no address, so both fields empty.
  list->setCurrentIndex(0);
  emit list->activated(0);
  EXPECT_EQ(gds.SelectedIndex(), 0);
  EXPECT_TRUE(text("interfaceAddress").isEmpty());
  EXPECT_TRUE(text("interfaceNetmask").isEmpty());
  // The interface is fixed while a capture runs.
  emit threads.CaptureRunning(true);
  EXPECT_FALSE(list->isEnabled());
  emit threads.CaptureRunning(false);
  EXPECT_TRUE(list->isEnabled());
  // The selection is what the settings file keeps.
  CloseFrame();
  EXPECT_EQ(LoadSettingsFile(Path("hostwarden.ini")).selnic, "hwtest0");
}

TEST_F(FrameTest, ProgressWindowAbortRunsTheOperationsAbortAndStaysOpen) {
  OpenFrame();
  frame->show();
  const int ticket = frame->OpenProgressWindow();
  CProgressWindow* progress = frame->ProgressWindow();
  ASSERT_EQ(progress, frame->ProgressWindow(ticket));
  EXPECT_EQ(progress->windowTitle(), "Progress");
  EXPECT_FALSE(progress->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(progress->isModal());
  int aborts = 0;
  progress->Begin({"[192.168.1.20] をポートスキャン中...", 3}, [&aborts] { ++aborts; });
  EXPECT_TRUE(progress->Animating());
  progress->StepIt();
  progress->StepIt();
  EXPECT_EQ(progress->Bar()->value(), 2);
  EXPECT_EQ(progress->Bar()->maximum(), 3);
  EXPECT_EQ(progress->windowTitle(), "[192.168.1.20] をポートスキャン中...");
  auto* abort = progress->findChild<QPushButton*>("abortButton");
  EXPECT_EQ(abort->text(), "中断");
  abort->click();
  EXPECT_EQ(aborts, 1);
  EXPECT_TRUE(progress->isVisible());
  QTest::keyClick(progress, Qt::Key_Escape);
  EXPECT_TRUE(progress->isVisible());
  frame->CloseProgressWindow(ticket);
  EXPECT_EQ(frame->ProgressWindow(), nullptr);
}

TEST(MessageBoxTexts, StandardButtonsReadInJapanese) {
  QMessageBox box(QMessageBox::Question, "Hostwarden", "データを保存して終了しますか？",
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), "はい(&Y)");
  EXPECT_EQ(box.button(QMessageBox::No)->text(), "いいえ(&N)");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "キャンセル");
}

TEST_F(FrameTest, AnOlderOperationLeavesTheNewerProgressWindowAlone) {
  OpenFrame();
  frame->show();
  int scanAborts = 0, portScanAborts = 0;
  CProgressFollower scan(*frame, [&] { ++scanAborts; });
  CProgressFollower portScan(*frame, [&] { ++portScanAborts; });
  scan.Begin({"スキャンしています...", 10});
  portScan.Begin({"[192.168.1.20] をポートスキャン中...", 10});
  CProgressWindow* newer = frame->ProgressWindow();
  ASSERT_NE(newer, nullptr);
  // Steps and a new stage of the older operation leave the newer one's window alone.
  for (int i = 0; i < 3; ++i) scan.Step();
  scan.Begin({"コンピュータ名を問い合わせ中...", 5});
  portScan.Step();
  EXPECT_EQ(newer->Bar()->value(), 1);
  EXPECT_EQ(newer->windowTitle(), "[192.168.1.20] をポートスキャン中...");
  newer->findChild<QPushButton*>("abortButton")->click();
  EXPECT_EQ(portScanAborts, 1);
  EXPECT_EQ(scanAborts, 0);
  scan.End();
  EXPECT_EQ(frame->ProgressWindow(), newer);
  EXPECT_TRUE(newer->isVisible());
  portScan.End();
  EXPECT_EQ(frame->ProgressWindow(), nullptr);
}

TEST_F(FrameTest, StripFollowsTheWatchsFeed) {
  OpenFrame();
  CProgressStrip* strip = frame->Strip();
  CWatchMode& watch = frame->Watch();
  emit watch.StripBar({0, 4, 0, 1});
  emit watch.StripLine1("ARP 192.168.1.10");
  emit watch.StripLine2("Ok");
  emit watch.StripStepped();
  emit watch.StripStepped();
  EXPECT_EQ(strip->Position(), 2);
  EXPECT_EQ(strip->Line1(), "ARP 192.168.1.10");
  EXPECT_EQ(strip->Line2(), "Ok");
  emit watch.StripLine2Cleared();
  EXPECT_TRUE(strip->Line2().isEmpty());
  EXPECT_EQ(strip->Line1(), "ARP 192.168.1.10");
  // The idle phase counts down from the top.
  emit watch.StripBar({0, 3, 3, -1});
  emit watch.StripStepped();
  EXPECT_EQ(strip->Position(), 2);
  // A line the watch posted before the window went is dropped with the watch.
  PostCall([&watch] { emit watch.StripLine1("late"); }, &watch);
  CloseFrame();
  QApplication::processEvents();
}

TEST_F(FrameTest, AboutBoxShowsTheVersion) {
  OpenFrame();
  QString title, version;
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    version = box->findChild<QLabel*>("aboutVersion")->text();
    box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  frame->RunCommand(cmd::About);
  EXPECT_EQ(title, "バージョン情報");
  EXPECT_EQ(version, QString("- Hostwarden -\nVersion β") + kVersion);
}

}  // namespace
}  // namespace hw::test
