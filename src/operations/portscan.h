#pragma once
// The port scan as the UI thread drives it: the command, one row per open port, the end and
// the abort, each told by a signal.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>

#include "core/clock.h"
#include "core/progresssetup.h"
#include "model/datatree.h"
#include "net/threadmanager.h"
#include "operations/portscanmanager.h"

namespace hw {

// One open port as the result list shows it. Texts are code page 932.
struct PortScanRow {
  int32_t port = 0;
  std::string serviceName;
  std::string description;  // translated where the program supplies it
  std::string received;  // what the service sent first, raw
  std::string descriptionSource;  // the description in Japanese, for the console's results
};

// Why the port-scan command did nothing.
struct PortScanRefusal {
  enum class Reason {
    ScanRunning,  // a port scan is still going
    NothingToScan,  // no service is marked for scanning
  };
  Reason reason = Reason::ScanRunning;
  std::string text;  // UTF-8, translated, what the operator is told; empty when nothing need be said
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

class CPortScan : public QObject {
  Q_OBJECT

 public:
  CPortScan(CDataTree& store, CThreadManager& threads);
  // Stops and joins a scan still running before it forgets what the scan posted.
  ~CPortScan() override;

  // The port-scan command on a node's address: 0 when the scan started; non-zero when there
  // was nothing to scan or a scan is running (Refused tells which).
  int32_t StartPortScanCommand(const std::string& ipText);
  void Abort() { threads_.AbortPortScan(); }
  bool Running() const { return threads_.PortScanExists(); }

  // Seams for tests.
  void SetCheckFunction(TcpCheckFunction check) { check_ = std::move(check); }
  void SetClock(IClock& clock) { clock_ = &clock; }

 signals:
  void Refused(const hw::PortScanRefusal& refusal);
  // The scan of ipText has begun; its rows follow.
  void Started(const std::string& ipText);
  void ProgressBegun(const hw::ProgressSetup& setup);
  void ProgressStepped();
  void ProgressEnded();
  void RowFound(const hw::PortScanRow& row);
  void Finished(hw::PortScanEnd end);

 private:
  void OnResult(const TcpCheckResult& result);
  void OnDone(bool stoppedEarly, int32_t failure);
  void EndProgress();

  CDataTree& store_;
  CThreadManager& threads_;
  TcpCheckFunction check_;
  IClock* clock_;
  bool progressShown_ = false;
};

}  // namespace hw
