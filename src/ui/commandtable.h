#pragma once
// The command state table: one QAction per command, shared by the menus and the toolbar, so
// that its enabled and checked flags show in both at once.
#include <QObject>
#include <functional>
#include <map>
#include <vector>

#include "ui/icons.h"

class QAction;

namespace hw::ui {

// The texts are marked for translation in the context "CommandTable" and translated when shown.
struct CommandInfo {
  int id;
  const char* text;     // menu text with its mnemonic
  const char* prompt;   // status-bar prompt
  const char* tooltip;
  IconId icon;
  bool checkable;
};

// Every command with its texts, in menu order.
const std::vector<CommandInfo>& CommandInfos();

class CCommandTable : public QObject {
 public:
  explicit CCommandTable(QObject* parent);

  QAction* Action(int id) const;
  // The action raises the handler when triggered; commands without one do nothing.
  void SetHandler(int id, std::function<void()> handler);
  // Runs the command as if chosen from the menu (ignored while disabled).
  void Run(int id);

  void SetEnabled(int id, bool enabled);
  void SetChecked(int id, bool checked);
  bool IsEnabled(int id) const;
  bool IsChecked(int id) const;

 private:
  std::map<int, QAction*> actions_;
  std::map<int, std::function<void()>> handlers_;
};

}  // namespace hw::ui
