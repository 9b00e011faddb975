#include "ui/nodeoperations.h"

#include <QTreeWidget>

#include "core/cp932.h"
#include "core/globaldata.h"
#include "net/addresstext.h"
#include "operations/externalcommand.h"
#include "operations/wakeonlan.h"
#include "ui/commands.h"
#include "ui/mainframe.h"
#include "ui/nodelistview.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "ui/plaintext.h"

namespace hw::ui {

CNodeOperations::CNodeOperations(CMainFrame& frame, CDataTree& tree, CThreadManager& threads)
    : frame_(frame), portScan_(tree, threads), ping_(threads), wake_(SendMagicPacket) {
  portScan_.SetResultsView(this);
  ping_.SetOutput(this);
  // The thread manager can only tell whether the watch threads run; the frame knows the mode.
  ping_.doneObserver = [this](int32_t) {
    if (frame_.WatchMode()) frame_.SetStatusText("監視モード実行中...");
  };
}

CNodeOperations::~CNodeOperations() {
  ping_.SetOutput(nullptr);
  portScan_.SetResultsView(nullptr);
}

void CNodeOperations::InstallHandlers(CNotifyReceiver& receiver) {
  portScan_.InstallHandlers(receiver);
  ping_.InstallHandlers(receiver);
}

void CNodeOperations::Connect(CNodeListView& list) {
  list.SetCommandHandler(cmd::Ping, [this](const CItemNode& node) {
    ping_.StartPing(std::string(FieldText(node.ipAddress)));
  });
  list.SetCommandHandler(cmd::PortScan, [this](const CItemNode& node) {
    portScan_.StartPortScanCommand(std::string(FieldText(node.ipAddress)));
  });
  list.SetCommandHandler(cmd::WakeOnLan, [this](const CItemNode& node) { WakeOnLan(node); });
  list.SetCommandHandler(cmd::Remote, [](const CItemNode& node) { RunRemoteConnection(node); });
  list.SetCommandHandler(cmd::SharedFolder, [](const CItemNode& node) { OpenSharedFolder(node); });
}

void CNodeOperations::WakeOnLan(const CItemNode& node) {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (!gds) return;
  std::optional<InterfacePair> pair = gds->SelectedPair();
  const std::string iface = pair ? pair->adapterName : std::string();
  const uint16_t port = gds->GetSettings().wolPort;
  // The field may write the MAC with dashes or in lower case; the packet wants its bytes.
  const std::optional<std::string> mac = CanonicalMac(FieldText(node.macAddress));
  std::string text;
  if (!mac) {
    text = "WakeOnLAN: MACアドレス \"" + Cp932ToUtf8(FieldText(node.macAddress)) + "\" を読めないため送信しませんでした";
  } else {
    const bool sent = wake_(*mac, port, iface) == 0;
    text = "WakeOnLAN: " + *mac + " 宛のマジックパケットを " + kWakeBroadcast + ":" + std::to_string(port) +
           (iface.empty() ? "" : " (" + iface + ")") + (sent ? " へ送信しました" : " へ送信できませんでした");
  }
  frame_.SetStatusText(text);
  frame_.OutputView()->AppendLog(text + "\n");
}

void CNodeOperations::BeginPortScan(const std::string& ipText) {
  COutputView* view = frame_.OutputView();
  view->SetPortScanTitleNode(ipText);
  frame_.OutputPane()->SetTitle(view->PortScanTitle());
  view->PortScanList()->clear();
}

void CNodeOperations::AppendPortRow(const PortScanRow& row) {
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

void CNodeOperations::ClearPingOutput() { frame_.OutputView()->SetLogText({}); }

void CNodeOperations::AppendPingOutput(const std::string& text) {
  frame_.OutputView()->AppendLog(text);
}

}  // namespace hw::ui
