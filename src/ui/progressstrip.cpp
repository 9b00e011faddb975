#include "ui/progressstrip.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "ui/progressstep.h"
#include "ui/uitext.h"
#include "watch/watchmode.h"

namespace hw::ui {

CProgressStrip::CProgressStrip(QWidget* parent) : QWidget(parent) {
  setObjectName("progressStrip");
  // The lines name the nodes' addresses as the profile holds them.
  line1_ = new QLabel(this);
  line1_->setObjectName("stripLine1");
  line1_->setTextFormat(Qt::PlainText);
  line2_ = new QLabel(this);
  line2_->setObjectName("stripLine2");
  line2_->setTextFormat(Qt::PlainText);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("stripBar");
  bar_->setTextVisible(false);
  bar_->setMaximumHeight(12);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  layout->addWidget(line1_);
  layout->addWidget(line2_);
  layout->addWidget(bar_);
  layout->addStretch(1);
}

void CProgressStrip::Follow(CWatchMode& watch) {
  connect(&watch, &CWatchMode::StripStepped, this, &CProgressStrip::StepIt);
  connect(&watch, &CWatchMode::StripLine1, this, [this](const std::string& text) { SetLine1(Qs(text)); });
  connect(&watch, &CWatchMode::StripLine2, this, [this](const std::string& text) { SetLine2(Qs(text)); });
  connect(&watch, &CWatchMode::StripLine2Cleared, this, [this] { SetLine2(QString()); });
  connect(&watch, &CWatchMode::StripBar, this, [this](const WatchBar& bar) {
    SetRange(bar.low, bar.high);
    SetPosition(bar.position);
    SetStep(bar.step);
  });
}

void CProgressStrip::SetLine1(const QString& text) { line1_->setText(text); }
void CProgressStrip::SetLine2(const QString& text) { line2_->setText(text); }
QString CProgressStrip::Line1() const { return line1_->text(); }
QString CProgressStrip::Line2() const { return line2_->text(); }
void CProgressStrip::SetRange(int low, int high) { bar_->setRange(low, high); }
void CProgressStrip::SetPosition(int position) { bar_->setValue(position); }
void CProgressStrip::StepIt() { StepProgressBar(*bar_, step_); }
int CProgressStrip::Position() const { return bar_->value(); }

}  // namespace hw::ui
