#include "guard/arpguard.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/cp932.h"
#include "core/globaldata.h"
#include "core/result.h"
#include "core/uiqueue.h"
#include "discovery/replyrecorder.h"
#include "guard/defaultgateway.h"
#include "guard/guardlistener.h"
#include "net/addresstext.h"

namespace hw {
namespace {

// Long enough for a slow capture device to open; a stop ends the wait at once.
constexpr auto kCaptureOpenWait = std::chrono::seconds(10);

int64_t NowMsUtc() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

CArpGuard::CArpGuard(CDataTree& store, CThreadManager& threads, CNetworkScan& scan)
    : store_(store), threads_(threads), scan_(scan) {
  connect(&store_, &CDataTree::NodesRemoved, this, [this](const std::vector<RecordId>& ids) {
    for (RecordId id : ids) open_.erase(id);
  });
  connect(&store_, &CDataTree::Reset, this, [this] { open_.clear(); });
}

CArpGuard::~CArpGuard() {
  threads_.StopGuard();
  // The joined listener posts nothing more; what it posted finds no object.
  DropPostedCalls(this);
}

void CArpGuard::ApplySettings(const Settings& settings) {
  std::set<std::string> expected;
  const std::string& macs = settings.guardExpected;
  for (size_t at = 0; at < macs.size();) {
    const size_t comma = std::min(macs.find(',', at), macs.size());
    if (comma > at) expected.insert(macs.substr(at, comma - at));
    at = comma + 1;
  }
  rules_.SetExpected(std::move(expected));
  rules_.SetManyAddresses(settings.guardManyAddresses);
}

void CArpGuard::SetSelf(GuardSelf self) {
  rules_.SetSelf(std::move(self));
  selfGiven_ = true;
}

int32_t CArpGuard::Start() {
  if (on_) return 0;
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  std::optional<InterfacePair> pair = gds ? gds->SelectedPair() : std::nullopt;
  if (!pair) return RecordResult(rc::CaptureOpenFailed, "no network interface is selected");
  if (!selfGiven_)
    rules_.SetSelf({.address = pair->deviceAddress, .mac = MacToText(pair->mac.data()),
                    .gateway = DefaultGateway(pair->deviceName)});
  CHeardSieve::Setup sieve{.ownMac = pair->mac};
  if (!pair->deviceAddress.empty() && !pair->deviceNetmask.empty()) {
    sieve.mask = AddrTextToHost(pair->deviceNetmask);
    sieve.network = AddrTextToHost(pair->deviceAddress) & sieve.mask;
  }
  failure_ = 0;
  framesHeard_.store(0);
  const uint64_t run = ++run_;
  CConsumerTable& consumers = threads_.Consumers();
  auto body = [this, run, sieve, &consumers](RunFlag& flag, CFrameQueue& queue) {
    const bool open = consumers.WaitWhileOpening(flag, kCaptureOpenWait);
    PostCall([this, run, open] { OnCaptureOpened(run, open); }, this);
    if (!open) return flag.load() ? rc::CaptureOpenFailed : rc::Ok;
    CHeardSieve heard(sieve);
    GuardListenerSinks sinks{
        .heard = [this, run](const ArpSender& sender) {
          const int64_t nowMs = NowMsUtc();
          PostCall([this, run, sender, nowMs] { if (run == run_) OnHeard(sender, nowMs); }, this);
        },
        .neighbour = [this, run](const Ipv6Neighbour& n) {
          PostCall([this, run, n] { if (run == run_) HearNeighbour(n); }, this);
        }};
    return RunGuardListener(flag, queue, heard, framesHeard_, sinks);
  };
  if (int32_t started = threads_.StartGuard(body); started != 0) return started;
  on_ = true;
  return 0;
}

void CArpGuard::Stop() {
  if (!on_) return;
  on_ = false;
  threads_.StopGuard();
  emit Event({.kind = GuardEvent::Kind::Stopped});
}

void CArpGuard::OnCaptureOpened(uint64_t run, bool open) {
  if (!on_ || run != run_) return;
  if (open) {
    emit Event({.kind = GuardEvent::Kind::Started});
    return;
  }
  failure_ = rc::CaptureOpenFailed;
  Stop();
}

void CArpGuard::Hear(const ArpSender& sender) { OnHeard(sender, NowMsUtc()); }

void CArpGuard::HearNeighbour(const Ipv6Neighbour& neighbour) {
  // What is heard while a scan sweeps is the scan's to record.
  if (scan_.Sweeping()) return;
  if (std::optional<Ipv6Heard> heard = RecordHeardNeighbour(store_, neighbour))
    emit Event({.kind = GuardEvent::Kind::Ipv6Found, .address = heard->ipv4, .mac = heard->mac,
                .ipv6 = heard->address});
}

void CArpGuard::OnHeard(const ArpSender& sender, int64_t nowMs) {
  const std::string ip = AddrToText(sender.address.data());
  const std::string mac = MacToText(sender.mac.data());
  // The node at the address as the profile knew it before this frame.
  std::optional<KnownAddress> known;
  if (const CItemNode* node = store_.nodes.FindByKey(ip))
    known = KnownAddress{node->macAddress, node->dhcpAssigned == 1};
  std::vector<CItemNode*> withMac = store_.nodes.CollectByMac(mac.c_str());
  bool matched = false;
  for (CItemNode* node : withMac) {
    if (node->ipAddress != ip) continue;
    matched = true;
    store_.EditNode(node->recordId, [](CItemNode& n) { n.lastArpReply = std::time(nullptr); });
  }
  // What else is heard while a scan sweeps is the scan's to record.
  if (!matched && !scan_.TakeReply(sender)) RecordPair(withMac, ip, mac);
  for (GuardAlarm& alarm : rules_.Judge(ip, mac, known, nowMs)) {
    // An alarm stays on the node whose address was claimed; a MAC's many claims on its own.
    const bool onMac = alarm.kind == GuardAlarmKind::ManyAddresses;
    if (const CItemNode* node = onMac ? store_.nodes.FindByMac(mac) : store_.nodes.FindByKey(ip))
      OpenOn(node->recordId, alarm);
    emit Event({.kind = GuardEvent::Kind::Alarm, .address = ip, .mac = mac, .alarm = std::move(alarm)});
  }
}

void CArpGuard::RecordPair(const std::vector<CItemNode*>& withMac, const std::string& ip,
                           const std::string& mac) {
  HeardRecord record = RecordHeardSender(store_, withMac, ip, mac, threads_.WatchExists());
  for (const MovedNode& moved : record.moved)
    emit Event({.kind = GuardEvent::Kind::Moved, .address = ip, .mac = mac,
                .oldAddress = PrintableLine(moved.oldAddress)});
  if (!record.listed) return;
  emit Event({.kind = GuardEvent::Kind::New, .address = ip, .mac = mac});
  scan_.QueueNameQuery(ip);
}

void CArpGuard::OpenOn(RecordId node, const GuardAlarm& alarm) {
  open_[node] = alarm;
  emit AlarmChanged(node);
}

const GuardAlarm* CArpGuard::OpenAlarm(RecordId node) const {
  auto it = open_.find(node);
  return it == open_.end() ? nullptr : &it->second;
}

std::vector<RecordId> CArpGuard::AlarmedNodes() const {
  std::vector<RecordId> ids;
  ids.reserve(open_.size());
  for (const auto& entry : open_) ids.push_back(entry.first);
  return ids;
}

void CArpGuard::Acknowledge(RecordId node) {
  if (open_.erase(node) != 0) emit AlarmChanged(node);
}

}  // namespace hw
