#pragma once
// An IMainFrame that records what the engine asked of it, for headless tests.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/views.h"

namespace hw::test {

class FakeFrame : public IMainFrame {
 public:
  void SetCommandEnabled(int command, bool enabled) override { commands[command] = enabled; }
  void SetStatusText(const std::string& utf8) override { status = utf8; }
  void ShowOutputTab(int tab) override { outputTab = tab; }
  void SetInterfaceListEnabled(bool enabled) override {
    interfaceListEnabled = enabled;
    ++interfaceListChanges;
  }
  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                            MessageButtons) override {
    messages.push_back({text, caption, icon});
    return answer;
  }

  struct Message {
    std::string text, caption;
    MessageIcon icon;
  };
  std::map<int, bool> commands;
  std::string status;
  int outputTab = -1;
  bool interfaceListEnabled = true;
  int interfaceListChanges = 0;
  std::vector<Message> messages;
  MessageAnswer answer = MessageAnswer::Ok;
  int progressClosed = 0;

 protected:
  IProgressWindow* CreateProgressWindow() override { return nullptr; }
  void DestroyProgressWindow() override { ++progressClosed; }
};

}  // namespace hw::test
