#pragma once
// A list of services sorted by port (port in the first column, name in the second) whose
// keyboard search finds what the operator types: digits a port number, other text a name.
#include <QElapsedTimer>
#include <QString>
#include <QTreeWidget>

namespace hw::ui {

class CPortSearchList : public QTreeWidget {
 public:
  explicit CPortSearchList(QWidget* parent) : QTreeWidget(parent) {}

  // The view's own search compares the start of the current column's text, so "80" would
  // stop at "800" or at a name such as "802-11-iapp".
  void keyboardSearch(const QString& typed) override;

  // The row of the port the digits name, else the first whose port begins with them; for
  // other text, the first whose name begins with it (any case). Null when none does.
  QTreeWidgetItem* FindRow(const QString& text) const;

 private:
  QString typed_;
  QElapsedTimer lastKey_;
};

}  // namespace hw::ui
