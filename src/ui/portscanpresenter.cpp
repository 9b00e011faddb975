#include "ui/portscanpresenter.h"

#include <QTreeWidget>

#include "core/cp932.h"
#include "core/translation.h"
#include "operations/portscan.h"
#include "ui/commands.h"
#include "ui/commandtable.h"
#include "ui/mainframe.h"
#include "ui/messagebox.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "ui/plaintext.h"

namespace hw::ui {

CPortScanPresenter::CPortScanPresenter(CMainFrame& frame, CPortScan& scan)
    : frame_(frame), progress_(frame, [&scan] { scan.Abort(); }) {
  FollowProgress(scan, progress_, this);
  connect(&scan, &CPortScan::Refused, this, [this](const PortScanRefusal& refusal) {
    if (!refusal.text.empty()) ShowMessageBoxLater(&frame_, {.text = refusal.text});
  });
  connect(&scan, &CPortScan::Started, this, &CPortScanPresenter::OnStarted);
  connect(&scan, &CPortScan::RowFound, this, &CPortScanPresenter::OnRow);
  connect(&scan, &CPortScan::Finished, this, [this](PortScanEnd end) {
    frame_.SetCommandEnabled(cmd::PortScan, true);
    if (end == PortScanEnd::Stopped)
      ShowMessageBoxLater(&frame_, {.text = Tr("PortScanPresenter", "処理を中断しました。").toStdString(),
                                    .caption = Tr("PortScanPresenter", "ポートスキャン").toStdString(),
                                    .icon = MessageIcon::Warning});
  });
}

void CPortScanPresenter::OnStarted(const std::string& ipText) {
  frame_.SetCommandEnabled(cmd::PortScan, false);
  COutputView* view = frame_.OutputView();
  view->SetPortScanTitleNode(ipText);
  frame_.OutputPane()->SetTitle(view->PortScanTitle());
  view->PortScanList()->clear();
}

void CPortScanPresenter::OnRow(const PortScanRow& row) {
  frame_.ShowOutputTab(kTabPortScan);
  auto* item = new QTreeWidgetItem({QString::number(row.port),
                                    QString::fromStdString(Cp932ToUtf8(row.serviceName)),
                                    QString::fromStdString(Cp932ToUtf8(row.description)),
                                    QString::fromStdString(EscapedReceived(row.received))});
  item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  // The banner is whatever the host sent: shown as text, never as HTML.
  QString banner = PlainToolTip(QString::fromStdString(ReceivedExcerpt(row.received, kBannerTooltipBytes)));
  for (int column = 0; column < 3 && !banner.isEmpty(); ++column) item->setToolTip(column, banner);
  frame_.OutputView()->PortScanList()->addTopLevelItem(item);
}

}  // namespace hw::ui
