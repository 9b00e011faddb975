#pragma once
// The output pane: a caption line with the title and a close button, over the output view.
#include <QFrame>
#include <functional>

class QLabel;
class QToolButton;

namespace hw {
class CDataTree;
}

namespace hw::ui {

class COutputView;

class COutputPane : public QFrame {
 public:
  COutputPane(CDataTree& tree, QWidget* parent);
  COutputView* View() const { return view_; }
  QString Title() const;
  void SetTitle(const QString& title);
  // The close button asks the frame to hide the pane (as the output-window command does).
  void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

 private:
  QLabel* title_;
  QToolButton* close_;
  COutputView* view_;
  std::function<void()> closeHandler_;
};

}  // namespace hw::ui
