#pragma once
// The node operations as the window shows them: ping, port scan, Wake-on-LAN, remote
// connection and shared folders on the node list's selected node.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "operations/externalcommand.h"
#include "operations/ping.h"
#include "operations/portscan.h"
#include "ui/pingpresenter.h"
#include "ui/portscanpresenter.h"

namespace hw {
class CDataTree;
class CThreadManager;
}  // namespace hw

namespace hw::ui {

class CMainFrame;
class CNodeListView;

class CNodeOperations {
 public:
  CNodeOperations(CMainFrame& frame, CDataTree& tree, CThreadManager& threads);

  // Routes the list's Ping, port scan, Wake-on-LAN, remote and shared-folder commands here.
  void Connect(CNodeListView& list);

  CPortScan& PortScan() { return portScan_; }
  CPing& Ping() { return ping_; }
  // What sends a magic packet (mac, port, interface; 0 or a failure code): SendMagicPacket
  // unless a test puts a stand-in here.
  using WakeSender = std::function<int32_t(std::string_view mac, uint16_t port, const std::string& iface)>;
  void SetWakeSender(WakeSender send) { wake_ = std::move(send); }

 private:
  void WakeOnLan(const CItemNode& node);
  void StartPing(const CItemNode& node);
  // The node's NodeCommandAddress; a link-local one with the selected interface as its zone.
  static std::string PingAddress(const CItemNode& node);
  // Says why a remote-connection or shared-folder command did not start.
  void Tell(const NodeCommandResult& result);

  CMainFrame& frame_;
  CPortScan portScan_;
  CPing ping_;
  CPortScanPresenter portScanPresenter_;
  CPingPresenter pingPresenter_;
  WakeSender wake_;
};

}  // namespace hw::ui
