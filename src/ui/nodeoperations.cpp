#include "ui/nodeoperations.h"

#include "core/cp932.h"
#include "core/globaldata.h"
#include "core/translation.h"
#include "model/ipv6addresses.h"
#include "net/addresstext.h"
#include "operations/wakeonlan.h"
#include "ui/commands.h"
#include "ui/mainframe.h"
#include "ui/nodelistview.h"
#include "ui/outputpane.h"
#include "ui/outputview.h"
#include "ui/messagebox.h"

namespace hw::ui {

CNodeOperations::CNodeOperations(CMainFrame& frame, CDataTree& tree, CThreadManager& threads)
    : frame_(frame),
      portScan_(tree, threads),
      ping_(threads),
      portScanPresenter_(frame, portScan_),
      pingPresenter_(frame, ping_),
      wake_(SendMagicPacket) {}

void CNodeOperations::Connect(CNodeListView& list) {
  list.SetCommandHandler(cmd::Ping, [this](const CItemNode& node) { StartPing(node); });
  list.SetCommandHandler(cmd::PortScan, [this](const CItemNode& node) {
    portScan_.StartPortScanCommand(std::string(node.ipAddress));
  });
  list.SetCommandHandler(cmd::WakeOnLan, [this](const CItemNode& node) { WakeOnLan(node); });
  list.SetCommandHandler(cmd::Remote, [this](const CItemNode& node) { Tell(RunRemoteConnection(node)); });
  list.SetCommandHandler(cmd::SharedFolder, [this](const CItemNode& node) { Tell(OpenSharedFolder(node)); });
}

void CNodeOperations::StartPing(const CItemNode& node) {
  // A ping that could not start has its reason in the output log.
  if (ping_.StartPing(PingAddress(node)) != 0) frame_.ShowOutputTab(kTabOutput);
}

std::string CNodeOperations::PingAddress(const CItemNode& node) {
  std::string address = NodeCommandAddress(node);
  // A link-local address is only reachable through the interface it was heard on.
  if (node.ipAddress.empty() && IsLinkLocalIpv6(address)) {
    CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
    std::optional<InterfacePair> pair = gds ? gds->SelectedPair() : std::nullopt;
    if (pair && !pair->adapterName.empty()) address += "%" + pair->adapterName;
  }
  return address;
}

void CNodeOperations::Tell(const NodeCommandResult& result) {
  if (result.started) return;
  ShowMessageBox({&frame_, result.failure, NodeCommandCaption(),
                  result.warning ? MessageIcon::Warning : MessageIcon::Information, MessageButtons::Ok});
}

void CNodeOperations::WakeOnLan(const CItemNode& node) {
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (!gds) return;
  std::optional<InterfacePair> pair = gds->SelectedPair();
  const std::string iface = pair ? pair->adapterName : std::string();
  const uint16_t port = gds->GetSettings().wolPort;
  // The field may write the MAC with dashes or in lower case; the packet wants its bytes.
  const std::optional<std::string> mac = CanonicalMac(node.macAddress);
  std::string text;
  if (!mac) {
    text = Tr("NodeOperations", "WakeOnLAN: MACアドレス \"%1\" を読めないため送信しませんでした")
               .arg(QString::fromStdString(PrintableLine(node.macAddress)))
               .toStdString();
  } else {
    const bool sent = wake_(*mac, port, iface) == 0;
    const QString target = QString::fromStdString(std::string(kWakeBroadcast) + ":" + std::to_string(port) +
                                                  (iface.empty() ? "" : " (" + iface + ")"));
    const QString line = sent ? Tr("NodeOperations", "WakeOnLAN: %1 宛のマジックパケットを %2 へ送信しました")
                              : Tr("NodeOperations", "WakeOnLAN: %1 宛のマジックパケットを %2 へ送信できませんでした");
    text = line.arg(QString::fromStdString(*mac), target).toStdString();
  }
  frame_.SetStatusText(text);
  frame_.OutputView()->AppendLog(text + "\n");
}

}  // namespace hw::ui
