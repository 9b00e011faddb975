#pragma once
// A console stands in for the window: boxes go to stderr, there is no progress window.
#include <cstdio>

#include "core/views.h"

namespace hw::cli {

class CMessageFrame : public IMainFrame {
 public:
  void SetCommandEnabled(int, bool) override {}
  void SetStatusText(const std::string&) override {}
  void ShowOutputTab(int) override {}
  void SetInterfaceListEnabled(bool) override {}
  MessageAnswer ShowMessage(const std::string& text, const std::string& caption, MessageIcon,
                            MessageButtons) override {
    std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
    return MessageAnswer::Ok;
  }

 protected:
  IProgressWindow* CreateProgressWindow() override { return nullptr; }
  void DestroyProgressWindow() override {}
};

}  // namespace hw::cli
