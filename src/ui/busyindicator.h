#pragma once
// A small looping animation: a radar sweep over a few nodes, drawn while an operation runs.
#include <QTimer>
#include <QWidget>

namespace hw::ui {

class CBusyIndicator : public QWidget {
 public:
  explicit CBusyIndicator(QWidget* parent);
  void Start();
  void Stop();
  bool Running() const { return timer_.isActive(); }
  QSize sizeHint() const override { return {220, 40}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QTimer timer_;
  int frame_ = 0;
};

}  // namespace hw::ui
