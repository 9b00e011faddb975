#pragma once
// How the event history looks on screen: the rows of the output pane's "履歴" tab, and a
// node's availability (24 hours, 7 days, 30 days) with a timeline bar for the node dialog.
#include <QGroupBox>
#include <vector>

#include "history/availability.h"
#include "history/historyevent.h"

class QLabel;
class QTreeWidget;

namespace hw::ui {

// The history list's columns, set up once.
void SetUpHistoryList(QTreeWidget* list);
// Lists the rows as given (newest first), with local times.
void FillHistoryList(QTreeWidget* list, const std::vector<HistoryEvent>& events);

// The states over a span as a bar: green up, red down, amber service stopped, grey not watched.
class CAvailabilityBar : public QWidget {
 public:
  explicit CAvailabilityBar(QWidget* parent);
  void SetTimeline(std::vector<AvailabilitySpan> timeline, int64_t from, int64_t to);
  const std::vector<AvailabilitySpan>& Timeline() const { return timeline_; }
  static QColor Color(Availability state);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<AvailabilitySpan> timeline_;
  int64_t from_ = 0, to_ = 1;
};

class CAvailabilityView : public QGroupBox {
 public:
  static constexpr int64_t kDayMs = 24LL * 3600 * 1000;
  explicit CAvailabilityView(QWidget* parent);
  // The node's rows and the watch's own ones of the last 30 days (or more), oldest first.
  void SetEvents(const std::vector<HistoryEvent>& events, int64_t nowMs);
  // 0: 24 hours, 1: 7 days, 2: 30 days; "-" with a tooltip when the node was not watched then.
  QString ShareText(int index) const;
  QString ShareToolTip(int index) const;
  // The line that says the node was not watched at all; shown only then.
  QLabel* Note() const { return note_; }
  CAvailabilityBar* Bar() const { return bar_; }

 private:
  QLabel* shares_[3];
  CAvailabilityBar* bar_;
  QLabel* note_;
};

}  // namespace hw::ui
