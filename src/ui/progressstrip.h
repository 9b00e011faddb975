#pragma once
// The progress strip below the node tree: what the watch is doing now, its latest result and
// a progress bar. Shown only while watch mode is on.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace hw {
class CWatchMode;
}

namespace hw::ui {

class CProgressStrip : public QWidget {
 public:
  explicit CProgressStrip(QWidget* parent);
  // Shows what the watch tells of its progress (bar, first line, second line, step) until
  // either goes.
  void Follow(CWatchMode& watch);

  void SetLine1(const QString& text);
  void SetLine2(const QString& text);
  QString Line1() const;
  QString Line2() const;
  void SetRange(int low, int high);
  void SetPosition(int position);
  void SetStep(int step) { step_ = step; }
  void StepIt();
  int Position() const;

 private:
  QLabel* line1_;
  QLabel* line2_;
  QProgressBar* bar_;
  int step_ = 1;
};

}  // namespace hw::ui
