#pragma once
// A two-pane splitter whose first pane keeps its share of the length when the splitter is
// resized; dragging the divider sets a new share.
#include <QSplitter>

namespace hw::ui {

class CProportionalSplitter : public QSplitter {
 public:
  CProportionalSplitter(Qt::Orientation orientation, double firstShare, QWidget* parent);
  double Share() const { return share_; }
  void SetShare(double share) {
    share_ = share;
    ApplyShare();
  }
  // Lays the panes out at the share (after a pane was shown again).
  void ApplyShare();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  double share_;
};

}  // namespace hw::ui
