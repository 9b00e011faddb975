#include "ui/proportionalsplitter.h"

#include <cmath>

namespace hw::ui {

CProportionalSplitter::CProportionalSplitter(Qt::Orientation orientation, double firstShare, QWidget* parent)
    : QSplitter(orientation, parent), share_(firstShare) {
  setChildrenCollapsible(false);
  connect(this, &QSplitter::splitterMoved, this, [this](int, int) {
    QList<int> s = sizes();
    if (s.size() == 2 && s[0] > 0 && s[1] > 0) share_ = double(s[0]) / (s[0] + s[1]);
  });
}

void CProportionalSplitter::ApplyShare() {
  if (count() != 2 || widget(0)->isHidden() || widget(1)->isHidden()) return;
  int length = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth();
  if (length <= 0) return;
  int first = static_cast<int>(std::lround(length * share_));
  setSizes({first, length - first});
}

void CProportionalSplitter::resizeEvent(QResizeEvent* e) {
  QSplitter::resizeEvent(e);
  ApplyShare();
}

}  // namespace hw::ui
