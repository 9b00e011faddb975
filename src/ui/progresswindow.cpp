#include "ui/progresswindow.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/busyindicator.h"
#include "ui/progressstep.h"
#include "ui/uitext.h"

namespace hw::ui {

CProgressWindow::CProgressWindow(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("progressWindow");
  setWindowTitle("Progress");
  setModal(false);
  animation_ = new CBusyIndicator(this);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("progressBar");
  bar_->setRange(0, 100);  // the window system's default range
  bar_->setValue(0);
  bar_->setTextVisible(false);
  abort_ = new QPushButton(Tr("ProgressWindow", "中断"), this);
  abort_->setObjectName("abortButton");
  abort_->setAutoDefault(false);
  auto* row = new QHBoxLayout;
  row->addWidget(bar_, 1);
  row->addWidget(abort_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(animation_);
  layout->addLayout(row);
  setFixedWidth(320);
  connect(abort_, &QPushButton::clicked, this, [this] {
    if (abortAction_) abortAction_();
  });
}

void CProgressWindow::Begin(const ProgressSetup& setup, std::function<void()> abort) {
  abortAction_ = std::move(abort);
  SetStep(1);
  SetRange(0, setup.steps);
  SetPosition(0);
  SetCaption(setup.caption);
  StartAnimation();
}

void CProgressWindow::SetCaption(const std::string& utf8) { setWindowTitle(Qs(utf8)); }
void CProgressWindow::SetRange(int low, int high) { bar_->setRange(low, high); }
void CProgressWindow::SetPosition(int position) { bar_->setValue(position); }
void CProgressWindow::StepIt() { StepProgressBar(*bar_, step_); }
void CProgressWindow::StartAnimation() { animation_->Start(); }
bool CProgressWindow::Animating() const { return animation_->Running(); }

}  // namespace hw::ui
