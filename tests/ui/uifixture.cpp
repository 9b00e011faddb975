#include "uifixture.h"

#include <QApplication>
#include <QFile>
#include <QTextDocument>

#include "discovery/eventpump.h"
#include "discovery/networkscan.h"
#include "ui/commands.h"
#include "ui/outputview.h"
#include "ui/nodelistview.h"
#include "ui/uitext.h"

namespace hw::test {

MessageScript::MessageScript() {
  former_ = ui::SetMessageFunction([this](const ui::MessageRequest& r) {
    shown_.push_back(r);
    if (answers_.empty()) return r.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    MessageAnswer a = answers_.front();
    answers_.pop_front();
    return a;
  });
}

MessageScript::~MessageScript() { ui::SetMessageFunction(std::move(former_)); }

std::vector<std::string> MessageScript::Texts() const {
  std::vector<std::string> texts;
  for (const auto& r : shown_) texts.push_back(r.text);
  return texts;
}

void WriteProfile(const std::string& directory, const std::vector<NodeSpec>& nodes,
                  const std::vector<std::pair<const char*, const char*>>& segments) {
  CDataTree store;
  CProfileFiles files(store, directory);
  for (const NodeSpec& def : nodes) {
    auto node = std::make_unique<CItemNode>();
    node->ipAddress = def.ip;
    node->macAddress = def.mac;
    node->computerName = def.computerName;
    node->workgroup = def.workgroup;
    node->nodeType = def.nodeType;
    node->watchEnabled = static_cast<uint8_t>(def.watchEnabled);
    store.AddNode(std::move(node));
  }
  for (const auto& [network, mask] : segments) store.CreateSegment(network, mask);
  ASSERT_EQ(files.SaveAll(), 0);
}

const std::vector<NodeSpec>& SampleNodes() {
  static const std::vector<NodeSpec> nodes = {
      {"192.168.1.10", "00:11:22:33:44:01", "ALPHA", "OFFICE", NodeType::DesktopPc, 1},
      {"192.168.1.20", "00:11:22:33:44:02", "BRAVO", "OFFICE", NodeType::Server, 1},
      {"192.168.0.5", "00:11:22:33:44:03", "ﾃｽﾄ", "HOME", NodeType::NotebookPc, 0},  // "ﾃｽﾄ"
      {"192.168.1.30", "00:11:22:33:44:04", "", "", NodeType::Printer, 1},
  };
  return nodes;
}

void FrameTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  gds.SetPaths(Path("hostwarden"), dir.path().toStdString());
  InterfacePair pair;
  pair.deviceName = "hwtest0";
  pair.description = "Test adapter";
  pair.adapterName = "hwtest0";
  pair.mac = {0x02, 0x48, 0x57, 0x00, 0x00, 0x01};
  pair.deviceAddress = "";  // a scan on it is refused before anything is sent
  gds.pairs = {pair};
  pair.deviceName = pair.adapterName = "hwtest1";
  pair.description = "Second adapter";
  pair.deviceAddress = "10.77.9.1";
  pair.deviceNetmask = "255.255.255.0";
  gds.pairs.push_back(pair);
  gds.SelectPair(0);
  SetFrameDevices(&net);
  threads.SetCaptureBody(net.Capture());
  files.SetDirectory(dir.path().toStdString());
  WriteProfile(dir.path().toStdString(), SampleNodes(), {{"192.168.1.0", "255.255.255.0"}});
}

void FrameTest::TearDown() {
  frame.reset();
  SetFrameDevices(nullptr);
}

void FrameTest::OpenFrame(const Settings& settings) {
  gds.SetSettings(settings);
  frame = std::make_unique<ui::CMainFrame>(gds, tree, files, threads);
  QApplication::processEvents();
}

std::string FrameTest::Path(const std::string& file) const { return dir.filePath(QString::fromStdString(file)).toStdString(); }

bool FrameTest::Exists(const std::string& file) const { return QFile::exists(QString::fromStdString(Path(file))); }

void FrameTest::RemoveProfileFiles() {
  for (const char* file : {"node.hwd", "ipseg.hwd", "service.hwd"}) QFile::remove(QString::fromStdString(Path(file)));
}

std::vector<std::string> FrameTest::ListedAddresses() {
  std::vector<std::string> out;
  ui::CNodeListView* list = frame->NodeList();
  for (int row = 0; row < list->RowCount(); ++row) out.emplace_back(list->NodeAt(row)->ipAddress);
  return out;
}

void FrameTest::OpenAndScan() {
  gds.pairs[1].deviceNetmask = "255.255.255.240";
  gds.SelectPair(1);
  Settings settings;
  settings.arpDelay = 10;
  OpenFrame(settings);
  frame->show();
  frame->Scan().SetNameQueryOptions({.openSocket = net.NameSockets(), .receiveTimeoutMs = 20, .tailMs = 5});
  frame->Scan().SetSweepTail(20);
  messages.Answer(MessageAnswer::Ok);
  // The window's own handlers of the last event were connected first and have run by then.
  bool finished = false;
  QMetaObject::Connection watching = QObject::connect(
      &frame->Scan(), &CNetworkScan::Event, frame.get(), [&finished](const ScanEvent& e) { finished |= e.finished; });
  frame->RunCommand(ui::cmd::Scan);
  const bool ended = PumpUntil([&] { return finished; }, 10000);
  QObject::disconnect(watching);
  ASSERT_TRUE(ended);
  ASSERT_FALSE(frame->OutputView()->LogText().isEmpty());
}

const std::vector<QString>& TaggedTexts() {
  static const std::vector<QString> texts = {"<b>x</b>", "<img src=/x>"};
  return texts;
}

QString Rendered(const QString& shown, Qt::TextFormat format) {
  const bool html = format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(shown));
  if (!html) return shown;
  QTextDocument document;
  document.setHtml(shown);
  return document.toPlainText();
}

bool PumpUntil(const std::function<bool()>& pred, int timeoutMs) {
  return PumpUntil<const std::function<bool()>&>(pred, std::chrono::milliseconds(timeoutMs));
}

}  // namespace hw::test
