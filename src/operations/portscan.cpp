#include "operations/portscan.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/bilingual.h"
#include "core/cp932.h"
#include "core/globaldata.h"
#include "core/result.h"
#include "core/translation.h"
#include "core/uiqueue.h"

namespace hw {

PortScanRow MakePortScanRow(const CDataTreeT<CItemPScan>& services, const TcpCheckResult& result) {
  PortScanRow row{.port = result.port, .received = result.received};
  if (const CItemPScan* service = services.FindByNumber(result.port)) {
    row.serviceName = Utf8ToCp932(service->serviceName);
    row.description = Utf8ToCp932(service->description);
    row.descriptionSource = row.description;
  } else {
    row.serviceName = "***";
    BilingualText unknown =
        Bilingual("PortScan", QT_TRANSLATE_NOOP("PortScan", "このポート番号に対する情報がありません"));
    row.description = Utf8ToCp932(unknown.shown);
    row.descriptionSource = Utf8ToCp932(unknown.source);
  }
  return row;
}

std::string ReceivedExcerpt(const std::string& received, size_t maxBytes) {
  std::string_view text(received.data(), received.find('\0') == std::string::npos
                                              ? received.size()
                                              : received.find('\0'));
  return Cp932ToUtf8(text.substr(0, Cp932PrefixLength(text, maxBytes)));
}

std::string EscapedReceived(const std::string& received) {
  const std::string_view text(received.data(), std::min(received.find('\0'), received.size()));
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (IsCp932LeadByte(c) && next >= 0x40 && next <= 0xFC && next != 0x7F) {
      escaped += text.substr(i++, 2);
      continue;
    }
    switch (c) {
      case '\r': escaped += "\\r"; break;
      case '\n': escaped += "\\n"; break;
      case '\t': escaped += "\\t"; break;
      case '\\': escaped += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          escaped += hex;
        } else {
          escaped += static_cast<char>(c);
        }
    }
  }
  return Cp932ToUtf8(escaped);
}

CPortScan::CPortScan(CDataTree& store, CThreadManager& threads)
    : store_(store), threads_(threads), check_(RunTcpCheck), clock_(&SystemClock()) {}

CPortScan::~CPortScan() {
  threads_.JoinPortScan();
  DropPostedCalls(this);
}

int32_t CPortScan::StartPortScanCommand(const std::string& ipText) {
  if (threads_.PortScanExists()) {
    emit Refused({PortScanRefusal::Reason::ScanRunning, {}});
    return rc::Failure;
  }
  std::vector<CItemPScan> services = store_.ServiceCopies();
  int enabled = 0;
  for (const CItemPScan& service : services)
    if (service.scanEnabled != 0) ++enabled;
  if (enabled == 0) {
    emit Refused({PortScanRefusal::Reason::NothingToScan, Tr("PortScan", "スキャン対象がありません。").toStdString()});
    return rc::Failure;
  }
  progressShown_ = true;
  emit ProgressBegun({Tr("PortScan", "[%1] をポートスキャン中...").arg(TrArg(ipText)).toStdString(), enabled});

  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  Settings settings = gds ? gds->GetSettings() : Settings{};
  PortScanJob job{.target = ipText,
                  .maxThreads = settings.pscanMaxThreads,
                  .connectTimeout = settings.pscanTout,
                  .receiveTimeout = gds ? gds->portScanReceiveTimeout : Duration{0, 500000}};
  TcpCheckFunction check = check_;
  IClock& clock = *clock_;
  // Each check's result and the end, from the workers' threads to this object's handlers.
  TcpCheckSink checked = [this](TcpCheckResult&& r) {
    PostCall([this, r = std::move(r)] { OnResult(r); }, this);
  };
  auto ended = [this](bool stoppedEarly, int32_t failure) {
    PostCall([this, stoppedEarly, failure] { OnDone(stoppedEarly, failure); }, this);
  };
  int32_t result = threads_.StartPortScan(
      ipText, [job, services = std::move(services), check, &clock, checked, ended](RunFlag& run) mutable {
        // A name is resolved once here, not by every check: one that does not resolve ends
        // the scan before it begins.
        std::string reason;
        std::optional<std::string> address = ResolveAddress(job.target.substr(0, 255), reason);
        if (!address) {
          int32_t failed = RecordResult(rc::Failure, job.target + ": " + reason);
          ended(false, failed);
          return failed;
        }
        job.target = *address;
        PortScanRun outcome = RunPortScanManager(run, job, services, clock, check, checked);
        ended(outcome.stoppedEarly, 0);
        return 0;
      });
  if (result != 0) {
    // Without a manager no end would ever end the progress.
    EndProgress();
    return result;
  }
  emit Started(ipText);
  return 0;
}

void CPortScan::EndProgress() {
  if (!std::exchange(progressShown_, false)) return;
  emit ProgressEnded();
}

void CPortScan::OnResult(const TcpCheckResult& result) {
  if (progressShown_) emit ProgressStepped();
  if (!result.connected) return;
  emit RowFound(MakePortScanRow(store_.services, result));
}

void CPortScan::OnDone(bool stoppedEarly, int32_t failure) {
  threads_.JoinPortScan();
  EndProgress();
  emit Finished(failure != 0 ? PortScanEnd::Unresolved
                : stoppedEarly ? PortScanEnd::Stopped
                               : PortScanEnd::Finished);
}

}  // namespace hw
