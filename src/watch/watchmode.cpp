#include "watch/watchmode.h"

#include <cstring>
#include <ctime>
#include <memory>

#include "core/globaldata.h"
#include "core/uiqueue.h"
#include "core/result.h"
#include "core/translation.h"
#include "discovery/neighbourprobe.h"
#include "discovery/replyrecorder.h"
#include "discovery/scanreceiver.h"
#include "model/watchsnapshot.h"
#include "net/addresstext.h"

namespace hw {
namespace {

CGlobalDataStorage* Gds() { return CGlobalDataStorage::Instance(); }

bool Stopped(int32_t state) { return state == 2 || state == 3; }

}  // namespace

CWatchMode::CWatchMode(CDataTree& store, CThreadManager& threads, CNetworkScan& scan,
                       WatchCheck check)
    : store_(store), threads_(threads), scan_(scan), check_(std::move(check)), clock_(&SystemClock()) {}

CWatchMode::~CWatchMode() {
  threads_.StopWatch();
  // The joined threads post nothing more; what they posted finds no object.
  DropPostedCalls(this);
}

void CWatchMode::OnUiThread(std::function<void()> call) { PostCall(std::move(call), this); }

WatchLoopReports CWatchMode::Reports() {
  return {
      .bar = [this](const WatchBar& bar) { OnUiThread([this, bar] { emit StripBar(bar); }); },
      .line1 = [this](const std::string& text) { OnUiThread([this, text] { emit StripLine1(text); }); },
      .line2Cleared = [this] { OnUiThread([this] { emit StripLine2Cleared(); }); },
      .stepped = [this] { OnUiThread([this] { emit StripStepped(); }); },
      .tcpResult = [this](const TcpCheckResult& r) { OnUiThread([this, r] { OnTcpResult(r); }); },
      .nodeChecked = [this](const std::string& ip) { OnUiThread([this, ip] { OnNodeChanged(ip); }); },
      .nodeOffline = [this](const std::string& ip) { OnUiThread([this, ip] { OnNodeOffline(ip); }); },
      .cycleDone = [this] { OnUiThread([this] { OnCycleDone(); }); },
  };
}

int32_t CWatchMode::Start() {
  on_ = true;
  failure_ = 0;
  const uint64_t run = ++run_;
  CGlobalDataStorage* gds = Gds();
  std::optional<InterfacePair> pair = gds ? gds->SelectedPair() : std::nullopt;
  WatchLoopPlan plan;
  if (pair) {
    plan.device = pair->deviceName;
    plan.sourceMac = pair->mac;
    TextToAddr(pair->deviceAddress, plan.sourceAddress.data());
  }
  CDataTree& store = store_;
  IClock& clock = *clock_;
  WatchCheck check = check_;
  CConsumerTable& consumers = threads_.Consumers();
  WatchLoopReports reports = Reports();
  auto loop = [this, plan, &store, &clock, check, &consumers, reports, run](CRunFlag& flag) {
    // Replies to the first cycle's requests would be lost while the capture is still opening.
    consumers.WaitWhileOpening(std::chrono::seconds(2));
    WatchLoopSeams seams{store, FrameDevices(), clock, check, [] {
                           CGlobalDataStorage* g = CGlobalDataStorage::Instance();
                           return g ? g->GetSettings() : Settings{};
                         }, reports};
    const int32_t result = RunWatchLoop(flag, plan, seams);
    // A watch that cannot send watches nothing: it ends rather than stay on doing nothing.
    if (result == rc::SenderOpenFailed) OnUiThread([this, run, result] { EndAfterFailure(run, result); });
    return result;
  };
  auto replies = [this](CRunFlag& run, CFrameQueue& queue) {
    auto post = [this](const ArpSender& reply) { OnUiThread([this, reply] { OnArpReply(reply); }); };
    // Echo replies and advertisements heard between scans tell IPv6 addresses too.
    auto neighbour = [this, sieve = std::make_shared<CNeighbourSieve>()](const Ipv6Neighbour& n) {
      if (sieve->Pass(n)) OnUiThread([this, n] { OnIpv6Heard(n); });
    };
    return RunArpReplyProcessor(run, queue, post, rc::ScanReceiverQueueFailed, neighbour);
  };
  int32_t result = threads_.StartWatch(replies, loop);
  if (result == 0) emit Event({.kind = WatchEvent::Kind::Started});
  return result;
}

int32_t CWatchMode::Stop() {
  int32_t result = threads_.StopWatch();
  ResetWatchState(store_);
  // Told while still on, as every event of a watch is, once the nodes are reset; no handler
  // ran meanwhile, as this thread was waiting for the watch threads.
  if (on_) emit Event({.kind = WatchEvent::Kind::Stopped});
  on_ = false;
  return result;
}

void CWatchMode::EndAfterFailure(uint64_t run, int32_t failure) {
  if (!on_ || run != run_) return;
  failure_ = failure;
  Stop();
}

void CWatchMode::OnIpv6Heard(const Ipv6Neighbour& neighbour) {
  // What is heard while a scan sweeps is the scan's to record.
  if (!on_ || scan_.Sweeping()) return;
  if (std::optional<Ipv6Heard> heard = RecordHeardNeighbour(store_, neighbour))
    emit Event({.kind = WatchEvent::Kind::Ipv6Found, .address = heard->ipv4, .mac = heard->mac,
                .ipv6 = heard->address});
}

void CWatchMode::OnArpReply(const ArpSender& reply) {
  if (!on_) return;
  const std::string ip = AddrToText(reply.address.data());
  const std::string mac = MacToText(reply.mac.data());
  const int32_t offlineCount = Gds() ? Gds()->GetSettings().offlineCnt : Settings{}.offlineCnt;
  std::vector<CItemNode*> withMac = store_.nodes.CollectByMac(mac.c_str());
  bool matched = false;
  for (CItemNode* node : withMac) {
    if (node->ipAddress != ip) continue;
    matched = true;
    bool cameUp = false;
    store_.EditNode(node->recordId, [&](CItemNode& n) {
      cameUp = n.watchState != NodeState::Up && n.watchEnabled == 1;
      n.missCountdown = offlineCount;
      n.lastArpReply = std::time(nullptr);
      n.watchState = NodeState::Up;
    });
    emit StripLine2(Tr("WatchMode", "%1 ARP応答受信").arg(TrArg(ip)).toStdString());
    if (cameUp) emit Event({.kind = WatchEvent::Kind::Up, .address = ip, .mac = mac});
  }
  if (matched) return;
  // What else answers while a scan sweeps is the scan's to record.
  if (scan_.TakeReply(reply)) return;
  HeardRecord record = RecordHeardSender(store_, withMac, ip, mac, /*watching=*/true);
  for (const MovedNode& moved : record.moved)
    emit Event({.kind = WatchEvent::Kind::Moved, .address = ip, .mac = mac,
                .oldAddress = PrintableLine(moved.oldAddress)});
  if (!record.listed) return;
  emit Event({.kind = WatchEvent::Kind::New, .address = ip, .mac = mac});
  scan_.QueueNameQuery(ip);
}

void CWatchMode::OnTcpResult(const TcpCheckResult& result) {
  if (!on_) return;
  const std::string ip = AddrToText(result.address.data());
  int32_t before = -1;
  bool enabled = false;
  std::string mac;
  // The first item with the port, enabled or not; the node found again by its address.
  store_.EditNode(ip, [&](CItemNode& node) {
    for (int32_t i = 0; i < node.watchItemCount; ++i) {
      WatchItem& item = node.watchItems[i];
      if (item.port != result.port) continue;
      before = static_cast<int32_t>(item.state);
      enabled = item.enabled == 1;
      mac = node.macAddress;
      item.state = static_cast<ItemState>(result.resultClass);
      if (result.resultClass == 1) {
        item.SetReceivedText(result.received);
        item.lastResponse = std::time(nullptr);
      }
      return;
    }
  });
  if (before < 0) return;
  emit StripLine2((result.resultClass == 1 ? Tr("WatchMode", "%1:%2 ｺﾈｸﾄOK") : Tr("WatchMode", "%1:%2 ｺﾈｸﾄNG!"))
                      .arg(TrArg(ip), TrArg(result.port))
                      .toStdString());
  if (!enabled || Stopped(before) == Stopped(result.resultClass)) return;
  if (Stopped(result.resultClass) || result.resultClass == 1)
    emit Event({.kind = Stopped(result.resultClass) ? WatchEvent::Kind::ServiceStopped
                                                : WatchEvent::Kind::ServiceAnswering,
            .address = ip, .mac = mac, .port = result.port});
}

void CWatchMode::OnNodeOffline(const std::string& ip) {
  // A notice posted before a stop, or before a reply this thread has applied since, would
  // show a reset or answering node as down.
  if (!on_) return;
  const CItemNode* node = store_.nodes.FindByKey(ip.c_str());
  // The node was deleted or re-addressed since the countdown saw it.
  if (!node) return;
  bool down = false;
  store_.ReadNode(node->recordId, [&down](const CItemNode& n) { down = n.watchState == NodeState::Down; });
  if (!down) return;
  emit StripLine2(Tr("WatchMode", "%1 応答無し").arg(TrArg(ip)).toStdString());
  store_.AnnounceWatchStatus(node->recordId, WatchStatus::Down);
  emit Event({.kind = WatchEvent::Kind::Down, .address = ip, .mac = node->macAddress});
}

void CWatchMode::OnNodeChanged(const std::string& ip) {
  if (!on_) return;
  const CItemNode* node = store_.nodes.FindByKey(ip.c_str());
  if (!node) return;
  WatchStatus status;
  store_.ReadNode(node->recordId, [&status](const CItemNode& n) { status = NodeWatchStatus(n); });
  store_.AnnounceWatchStatus(node->recordId, status);
  emit Event({.kind = WatchEvent::Kind::NodeChanged, .address = ip, .mac = node->macAddress});
}

void CWatchMode::OnCycleDone() {
  if (on_) emit Event({.kind = WatchEvent::Kind::CycleDone});
}

}  // namespace hw
