#pragma once
// The port scan as the UI thread drives it: the command, one row per open port, the end and
// the abort.
#include <cstdint>
#include <functional>
#include <string>

#include "core/clock.h"
#include "core/views.h"
#include "model/datatree.h"
#include "net/notify.h"
#include "net/threadmanager.h"
#include "operations/portscanmanager.h"

namespace hw {

// One open port as the result list shows it. Texts are code page 932.
struct PortScanRow {
  int32_t port = 0;
  std::string serviceName;
  std::string description;
  std::string received;  // what the service sent first, raw
};

// The port-scan result list and its titles.
class IPortScanResults {
 public:
  virtual ~IPortScanResults() = default;
  // A scan of ipText starts: title node and pane title set, the list emptied.
  virtual void BeginPortScan(const std::string& ipText) = 0;
  virtual void AppendPortRow(const PortScanRow& row) = 0;
};

// How a port scan ended: every enabled service checked, stopped before that, or never begun
// because its target does not resolve (the reason is recorded as the last result).
enum class PortScanEnd { Finished, Stopped, Unresolved };

// The row for an open port: the first service with that port, or "***" and
// "このポート番号に対する情報がありません" (code page 932) when none has it.
PortScanRow MakePortScanRow(const CDataTreeT<CItemPScan>& services, const TcpCheckResult& result);

// What a row shows of the received bytes (UTF-8): up to the first NUL, at most maxBytes and
// never half a double-byte character, control bytes masked.
std::string ReceivedExcerpt(const std::string& received, size_t maxBytes);

// The received bytes up to the first NUL as one printable field (UTF-8): CR, LF, TAB, backslash
// and the other control bytes as escapes (\r, \n, \t, \\, \xHH), the rest converted from code
// page 932. The second byte of a double-byte character is never taken for a backslash.
std::string EscapedReceived(const std::string& received);

class CPortScan {
 public:
  CPortScan(CDataTree& store, CThreadManager& threads);
  ~CPortScan();
  CPortScan(const CPortScan&) = delete;
  CPortScan& operator=(const CPortScan&) = delete;

  // Sets this object's handlers for UM_PSCAN_RESULT, UM_PSCAN_DONE and UM_PSCAN_ABORT.
  void InstallHandlers(CNotifyReceiver& receiver);
  void SetResultsView(IPortScanResults* view) { results_ = view; }

  // The port-scan command on a node's address: 0 when the scan started; non-zero when there
  // was nothing to scan (the operator was told) or a scan is running.
  int32_t StartPortScanCommand(const std::string& ipText);
  bool Running() const { return threads_.PortScanExists(); }

  // Seams for tests.
  void SetCheckFunction(TcpCheckFunction check) { check_ = std::move(check); }
  void SetClock(IClock& clock) { clock_ = &clock; }

  // Headless front ends: each row as it is shown, and the end.
  std::function<void(const PortScanRow&)> rowObserver;
  std::function<void(PortScanEnd)> doneObserver;

 private:
  void OnResult(const TcpCheckResult& result);
  void OnDone(const DoneInfo& done);

  CDataTree& store_;
  CThreadManager& threads_;
  CNotifyReceiver* receiver_ = nullptr;
  IPortScanResults* results_ = nullptr;
  TcpCheckFunction check_;
  IClock* clock_;
  int progressTicket_ = 0;
};

}  // namespace hw
