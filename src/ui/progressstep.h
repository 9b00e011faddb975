#pragma once
#include <QProgressBar>

namespace hw::ui {

// Advances the bar by step; past the end it starts again from its lower bound, as a stepped
// bar of the window system does.
inline void StepProgressBar(QProgressBar& bar, int step) {
  int next = bar.value() + step;
  bar.setValue(next > bar.maximum() ? bar.minimum() + (next - bar.maximum()) - 1 : next);
}

}  // namespace hw::ui
