#pragma once
// The node operations as the window shows them: ping, port scan, Wake-on-LAN, remote
// connection and shared folders on the node list's selected node.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "operations/ping.h"
#include "operations/portscan.h"

namespace hw {
class CDataTree;
class CThreadManager;
class CNotifyReceiver;
}  // namespace hw

namespace hw::ui {

class CMainFrame;
class CNodeListView;

// How much of a service's first bytes a port-scan row's tooltip shows.
inline constexpr size_t kBannerTooltipBytes = 256;

class CNodeOperations : public IPortScanResults, public IPingOutput {
 public:
  CNodeOperations(CMainFrame& frame, CDataTree& tree, CThreadManager& threads);
  ~CNodeOperations() override;

  void InstallHandlers(CNotifyReceiver& receiver);
  // Routes the list's Ping, port scan, Wake-on-LAN, remote and shared-folder commands here.
  void Connect(CNodeListView& list);

  CPortScan& PortScan() { return portScan_; }
  CPing& Ping() { return ping_; }
  // What sends a magic packet (mac, port, interface; 0 or a failure code): SendMagicPacket
  // unless a test puts a stand-in here.
  using WakeSender = std::function<int32_t(std::string_view mac, uint16_t port, const std::string& iface)>;
  void SetWakeSender(WakeSender send) { wake_ = std::move(send); }

  // IPortScanResults
  void BeginPortScan(const std::string& ipText) override;
  void AppendPortRow(const PortScanRow& row) override;
  // IPingOutput
  void ClearPingOutput() override;
  void AppendPingOutput(const std::string& text) override;

 private:
  void WakeOnLan(const CItemNode& node);

  CMainFrame& frame_;
  CPortScan portScan_;
  CPing ping_;
  WakeSender wake_;
};

}  // namespace hw::ui
