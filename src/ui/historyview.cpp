#include "ui/historyview.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QTreeWidget>
#include <cmath>

#include "guard/guardrules.h"
#include "ui/reportlist.h"
#include "ui/uitext.h"

namespace hw::ui {
namespace {

QString KindText(HistoryEvent::Kind kind) {
  using K = HistoryEvent::Kind;
  using G = GuardAlarmKind;
  switch (kind) {
    case K::Up: return Tr("HistoryView", "応答あり");
    case K::Down: return Tr("HistoryView", "応答なし");
    case K::ServiceStopped: return Tr("HistoryView", "サービス停止");
    case K::ServiceAnswering: return Tr("HistoryView", "サービス復帰");
    case K::Moved: return Tr("HistoryView", "アドレス変更");
    case K::New: return Tr("HistoryView", "新規ノード");
    case K::WatchStarted: return Tr("HistoryView", "監視開始");
    case K::WatchStopped: return Tr("HistoryView", "監視終了");
    case K::ScanFinished: return Tr("HistoryView", "スキャン終了");
    case K::AddressTakenOver: return Qs(AlarmCaption(G::AddressTakenOver));
    case K::FlipFlop: return Qs(AlarmCaption(G::FlipFlop));
    case K::GatewayClaimed: return Qs(AlarmCaption(G::GatewayClaimed));
    case K::OwnAddressClaimed: return Qs(AlarmCaption(G::OwnAddressClaimed));
    case K::ManyAddresses: return Qs(AlarmCaption(G::ManyAddresses));
  }
  return {};
}

// An alarm's other MAC, which the guard may not know.
QString Labelled(const QString& format, const std::string& detail) {
  return detail.empty() ? QString() : format.arg(Qs(detail));
}

QString Detail(const HistoryEvent& e) {
  using K = HistoryEvent::Kind;
  switch (e.kind) {
    case K::ServiceStopped:
    case K::ServiceAnswering: return Tr("HistoryView", "ポート %1").arg(Qs(e.detail));
    case K::Moved: return Tr("HistoryView", "旧アドレス %1").arg(Qs(e.detail));
    case K::ScanFinished: return Tr("HistoryView", "新規 %1 件").arg(Qs(e.detail));
    case K::ManyAddresses: return Tr("HistoryView", "%1 アドレス/分").arg(Qs(e.detail));
    case K::AddressTakenOver: return Labelled(Tr("HistoryView", "ノードのMAC %1"), e.detail);
    case K::FlipFlop: return Labelled(Tr("HistoryView", "もう一方のMAC %1"), e.detail);
    case K::GatewayClaimed: return Labelled(Tr("HistoryView", "ゲートウェイのMAC %1"), e.detail);
    default: return Qs(e.detail);
  }
}

constexpr struct {
  const char* label;
  int64_t days;
} kWindows[] = {{QT_TRANSLATE_NOOP("HistoryView", "24時間"), 1},
                {QT_TRANSLATE_NOOP("HistoryView", "7日間"), 7},
                {QT_TRANSLATE_NOOP("HistoryView", "30日間"), 30}};

const char kNotWatchedThen[] = QT_TRANSLATE_NOOP("HistoryView", "この期間は監視していません");
const char kNeverWatched[] = QT_TRANSLATE_NOOP("HistoryView", "このノードは監視されていません (過去30日間)");

}  // namespace

void SetUpHistoryList(QTreeWidget* list) {
  list->setObjectName("historyList");
  SetUpReportList(list, {{QT_TRANSLATE_NOOP("Columns", "日時"), 135, Qt::AlignLeft},
                         {QT_TRANSLATE_NOOP("Columns", "イベント"), 90, Qt::AlignLeft},
                         {QT_TRANSLATE_NOOP("Columns", "IPアドレス"), 100, Qt::AlignLeft},
                         {QT_TRANSLATE_NOOP("Columns", "MACアドレス"), 125, Qt::AlignLeft},
                         {QT_TRANSLATE_NOOP("Columns", "詳細"), 120, Qt::AlignLeft}});
}

void FillHistoryList(QTreeWidget* list, const std::vector<HistoryEvent>& events) {
  list->clear();
  QList<QTreeWidgetItem*> rows;
  rows.reserve(static_cast<qsizetype>(events.size()));
  for (const HistoryEvent& e : events)
    rows << new QTreeWidgetItem(
        {QDateTime::fromMSecsSinceEpoch(e.timeMs).toString("yyyy/MM/dd HH:mm:ss"), KindText(e.kind),
         Qs(e.address), Qs(e.mac), Detail(e)});
  list->addTopLevelItems(rows);
}

CAvailabilityBar::CAvailabilityBar(QWidget* parent) : QWidget(parent) {
  setObjectName("availabilityBar");
  setFixedHeight(14);
  setMinimumWidth(200);
}

void CAvailabilityBar::SetTimeline(std::vector<AvailabilitySpan> timeline, int64_t from, int64_t to) {
  timeline_ = std::move(timeline);
  from_ = from;
  to_ = std::max(to, from + 1);
  update();
}

QColor CAvailabilityBar::Color(Availability state) {
  switch (state) {
    case Availability::Up: return QColor(0x2e, 0xa0, 0x43);
    case Availability::Down: return QColor(0xd0, 0x2f, 0x2f);
    case Availability::ServiceStopped: return QColor(0xf0, 0xa0, 0x20);
    case Availability::NotWatched: break;
  }
  return QColor(0xb0, 0xb0, 0xb0);
}

void CAvailabilityBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect area = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(area, Color(Availability::NotWatched));
  const double scale = double(area.width()) / double(to_ - from_);
  // Every column a span touches shows it, so an outage shorter than a column still shows; where
  // spans share a column, the worse state is drawn last and wins.
  for (Availability state : {Availability::Up, Availability::ServiceStopped, Availability::Down})
    for (const AvailabilitySpan& span : timeline_) {
      if (span.state != state) continue;
      const int left = area.left() + int(std::floor(double(span.from - from_) * scale));
      const int right = area.left() + int(std::ceil(double(span.to - from_) * scale));
      painter.fillRect(QRect(left, area.top(), std::max(1, right - left), area.height()), Color(state));
    }
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(area);
}

CAvailabilityView::CAvailabilityView(QWidget* parent) : QGroupBox(Tr("HistoryView", "稼働率"), parent) {
  setObjectName("availability");
  auto* layout = new QGridLayout(this);
  for (int i = 0; i < 3; ++i) {
    layout->addWidget(new QLabel(Tr("HistoryView", kWindows[i].label), this), 0, i);
    shares_[i] = new QLabel(Qs("…"), this);
    shares_[i]->setObjectName(QString("availability%1").arg(i));
    layout->addWidget(shares_[i], 1, i);
  }
  bar_ = new CAvailabilityBar(this);
  layout->addWidget(new QLabel(Tr("HistoryView", "過去24時間"), this), 2, 0);
  layout->addWidget(bar_, 2, 1, 1, 2);
  note_ = new QLabel(Tr("HistoryView", kNeverWatched), this);
  note_->setObjectName("availabilityNote");
  note_->hide();
  layout->addWidget(note_, 3, 0, 1, 3);
}

void CAvailabilityView::SetEvents(const std::vector<HistoryEvent>& events, int64_t nowMs) {
  const int64_t from = nowMs - 30 * kDayMs;
  std::vector<AvailabilitySpan> timeline = AvailabilityTimeline(events, from, nowMs);
  for (int i = 0; i < 3; ++i) {
    std::optional<double> share = UpShare(timeline, nowMs - kWindows[i].days * kDayMs, nowMs);
    shares_[i]->setText(share ? QString::number(*share * 100, 'f', 1) + "%" : QString("-"));
    shares_[i]->setToolTip(share ? QString() : Tr("HistoryView", kNotWatchedThen));
  }
  note_->setVisible(!UpShare(timeline, from, nowMs));
  bar_->SetTimeline(AvailabilityTimeline(events, nowMs - kDayMs, nowMs), nowMs - kDayMs, nowMs);
}

QString CAvailabilityView::ShareText(int index) const { return shares_[index]->text(); }

QString CAvailabilityView::ShareToolTip(int index) const { return shares_[index]->toolTip(); }

}  // namespace hw::ui
