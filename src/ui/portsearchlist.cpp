#include "ui/portsearchlist.h"

#include <QApplication>
#include <algorithm>

namespace hw::ui {

namespace {
constexpr int kPortColumn = 0;
constexpr int kNameColumn = 1;
}  // namespace

void CPortSearchList::keyboardSearch(const QString& typed) {
  // Keys typed within the input interval extend the search, as the view's own search does.
  const bool extends = lastKey_.isValid() && lastKey_.elapsed() <= QApplication::keyboardInputInterval();
  typed_ = extends ? typed_ + typed : typed;
  lastKey_.start();
  if (QTreeWidgetItem* row = FindRow(typed_)) {
    setCurrentItem(row);
    scrollToItem(row);
  }
}

QTreeWidgetItem* CPortSearchList::FindRow(const QString& text) const {
  const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
  QTreeWidgetItem* prefixed = nullptr;
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = topLevelItem(i);
    const QString cell = row->text(digits ? kPortColumn : kNameColumn);
    if (digits && cell == text) return row;
    if (!prefixed && cell.startsWith(text, Qt::CaseInsensitive)) prefixed = row;
  }
  return prefixed;
}

}  // namespace hw::ui
