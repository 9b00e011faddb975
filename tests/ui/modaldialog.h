#pragma once
// Driving modal dialogs from a test: an action runs on the dialog once its loop is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace hw::test {

// A double-click selects the row first, as the mouse does.
inline void DoubleClick(QTreeWidget* list, int row) {
  list->setCurrentItem(list->topLevelItem(row));
  emit list->itemDoubleClicked(list->topLevelItem(row), 0);
}

// Runs action on the modal dialog of type D once it is open. Another dialog, or this one still
// open 10 s after the action, is closed with a failure: a test whose action did not end its
// dialog fails instead of hanging in the dialog's loop.
template <class D>
void OnModal(std::function<void(D&)> action) {
  QTimer::singleShot(0, [action] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = dynamic_cast<D*>(modal);
    if (!dialog) {
      ADD_FAILURE() << "not the dialog expected: " << (modal ? modal->metaObject()->className() : "none");
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
      return;
    }
    QPointer<D> open(dialog);
    action(*dialog);
    QTimer::singleShot(10000, [open] {
      if (!open || !open->isVisible()) return;
      ADD_FAILURE() << open->metaObject()->className() << " was still open 10 s after its action";
      open->reject();
    });
  });
}

}  // namespace hw::test
