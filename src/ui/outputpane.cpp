#include "ui/outputpane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/translation.h"
#include "ui/outputview.h"

namespace hw::ui {

COutputPane::COutputPane(CDataTree& tree, QWidget* parent) : QFrame(parent) {
  setObjectName("outputPane");
  setFrameShape(QFrame::StyledPanel);
  auto* caption = new QWidget(this);
  caption->setObjectName("outputPaneCaption");
  caption->setAutoFillBackground(true);
  caption->setBackgroundRole(QPalette::AlternateBase);
  title_ = new QLabel(Tr("OutputPane", "出力"), caption);
  title_->setObjectName("outputPaneTitle");
  title_->setTextFormat(Qt::PlainText);  // names the node's address as the profile holds it
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  close_ = new QToolButton(caption);
  close_->setObjectName("outputPaneClose");
  close_->setAutoRaise(true);
  close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
  close_->setIconSize(QSize(10, 10));
  close_->setFixedSize(16, 16);
  close_->setToolTip(Tr("OutputPane", "閉じる"));
  auto* row = new QHBoxLayout(caption);
  row->setContentsMargins(6, 1, 2, 1);
  row->addWidget(title_, 1);
  row->addWidget(close_);

  view_ = new COutputView(tree, this);
  view_->SetTitleSink([this](const QString& t) { SetTitle(t); });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(caption);
  column->addWidget(view_, 1);
  connect(close_, &QToolButton::clicked, this, [this] {
    if (closeHandler_) closeHandler_();
  });
}

QString COutputPane::Title() const { return title_->text(); }
void COutputPane::SetTitle(const QString& title) { title_->setText(title); }

}  // namespace hw::ui
