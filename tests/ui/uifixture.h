#pragma once
// A main window over a profile of a few nodes in a temporary directory, with every message
// box answered from a script and recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/globaldata.h"
#include "discovery/fakenetwork.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "net/threadmanager.h"
#include "ui/mainframe.h"
#include "ui/messagebox.h"

namespace hw {
// The window's box types, named as the tests always have.
using ui::MessageAnswer;
using ui::MessageButtons;
using ui::MessageIcon;
}  // namespace hw

namespace hw::test {

struct NodeSpec {
  const char* ip;
  const char* mac;
  const char* computerName;
  const char* workgroup;
  NodeType nodeType = NodeType::Unknown;
  int watchEnabled = 0;
};

// Records every message box and answers from a queue (Ok / Cancel-like default when empty).
class MessageScript {
 public:
  MessageScript();
  ~MessageScript();
  void Answer(MessageAnswer a) { answers_.push_back(a); }
  const std::vector<ui::MessageRequest>& Shown() const { return shown_; }
  std::vector<std::string> Texts() const;
  void Clear() { shown_.clear(); }

 private:
  std::deque<MessageAnswer> answers_;
  std::vector<ui::MessageRequest> shown_;
  ui::MessageFunction former_;
};

// Writes a profile with these nodes (and the segments they imply) into directory.
void WriteProfile(const std::string& directory, const std::vector<NodeSpec>& nodes,
                  const std::vector<std::pair<const char*, const char*>>& segments);

// The nodes most tests use: two segments, two workgroups and one node without workgroup.
const std::vector<NodeSpec>& SampleNodes();

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds the window (loading the profile) with the given settings.
  void OpenFrame(const Settings& settings = {});
  void CloseFrame() { frame.reset(); }
  std::string Path(const std::string& file) const;
  bool Exists(const std::string& file) const;
  void RemoveProfileFiles();
  // The node list's IP column, top to bottom.
  std::vector<std::string> ListedAddresses();
  // Opens the window on the second adapter (sixteen addresses) and runs one scan over the
  // in-process network until its summary is in the log, answering its result box.
  void OpenAndScan();

  QTemporaryDir dir;
  CGlobalDataStorage gds;
  CDataTree tree;
  CProfileFiles files{tree, ""};
  CThreadManager threads;
  // Frames go to and come from an in-process network: a window under test never opens a
  // live capture device.
  FakeNetwork net;
  MessageScript messages;
  std::unique_ptr<ui::CMainFrame> frame;
};

// Texts a LAN host or a crafted profile can hold that Qt would take for HTML.
const std::vector<QString>& TaggedTexts();

// What the reader sees of a text shown in this format, rendered the way Qt renders it: a
// tooltip, and a label left at Qt::AutoText, is HTML whenever Qt::mightBeRichText says so.
QString Rendered(const QString& shown, Qt::TextFormat format = Qt::AutoText);

// Runs the event loop until pred holds or the time runs out.
bool PumpUntil(const std::function<bool()>& pred, int timeoutMs = 5000);

}  // namespace hw::test
