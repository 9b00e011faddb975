#include "discovery/networkscan.h"

#include <algorithm>
#include <ctime>
#include <mutex>
#include <utility>

#include "core/globaldata.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "core/translation.h"
#include "core/uiqueue.h"
#include "discovery/arpsender.h"
#include "discovery/nameapply.h"
#include "discovery/replyrecorder.h"
#include "discovery/scanreceiver.h"
#include "net/addresstext.h"

namespace hw {
namespace {

// The scan's messages also go to stdout with the console's results, hence both forms.
BilingualText Aborted() {
  return Bilingual("NetworkScan", QT_TRANSLATE_NOOP("NetworkScan", "処理を中断しました。"));
}
BilingualText NothingNew() {
  return Bilingual("NetworkScan", QT_TRANSLATE_NOOP("NetworkScan", "新たなノードは見つかりませんでした。"));
}
BilingualText QueryStillRunning() {
  return Bilingual("NetworkScan", QT_TRANSLATE_NOOP("NetworkScan",
                                                    "コンピュータ名の問い合わせ中です。終わってからスキャンしてください。"));
}
BilingualText CountMessage(int count) {
  return Bilingual("NetworkScan", QT_TRANSLATE_NOOP("NetworkScan", "%1 件の新規ノードを検出しました"), count);
}

}  // namespace

CNetworkScan::CNetworkScan(CDataTree& store, CThreadManager& threads)
    : store_(store), threads_(threads) {
  nameOptions_.openMdnsSocket = OpenMulticastSocket;
  nameOptions_.reverseLookup = std::make_shared<CReverseLookup>();
}

CNetworkScan::~CNetworkScan() {
  threads_.JoinArpSweep();
  threads_.StopScanReceiver();
  threads_.JoinNameQuery();
  DropPostedCalls(this);
}

void CNetworkScan::Post(std::function<void()> call) { PostCall(std::move(call), this); }

void CNetworkScan::OnProgressStep(int stage) {
  // Steps of an ended stage still queued are not this stage's.
  if (stage != 0 && stage == progressStage_) emit ProgressStepped();
}

int32_t CNetworkScan::StartScanCommand() {
  // The command stays enabled while the names are asked; say why it does nothing.
  if (threads_.NameQueryExists()) return Refuse(ScanRefusal::Reason::NameQueryRunning, QueryStillRunning());
  if (state_ != State::Idle) return Refuse(ScanRefusal::Reason::ScanRunning, {});
  CGlobalDataStorage* gds = CGlobalDataStorage::Instance();
  if (!gds) return RecordResult(rc::NotInitialised);
  SweepSetup setup = PlanSweep(gds->SelectedPair(), gds->GetSettings().arpDelay);
  if (!setup.refusal.empty())
    return Refuse(ScanRefusal::Reason::CannotSweep, {setup.refusal, setup.refusalSource});
  newNodeCount_ = 0;
  tally_ = {.startTime = std::time(nullptr), .addresses = setup.plan.count};
  store_.ClearNewNodes();
  handedOver_.clear();
  neighbours_ = std::make_shared<CNeighbourBook>();
  state_ = State::Sweeping;
  StartReplies();
  int32_t result = StartArpSweep(setup);
  if (result != 0) {
    // Without a sender no end of the sweep would ever come.
    StopReplies();
    EndProgress();
    state_ = State::Idle;
  }
  return result;
}

int32_t CNetworkScan::StartArpSweep(const SweepSetup& setup) {
  store_.CreateSegment(setup.network.c_str(), setup.netmask.c_str());
  ArpSweepPlan plan = setup.plan;
  const int ipv6Steps = plan.ipv6.sources.empty() ? 0 : 1;
  BeginProgress({Tr("NetworkScan", "スキャンしています...").toStdString(),
                 static_cast<int>((plan.count + 1 + ipv6Steps) % 65536)});
  plan.ipv6.book = neighbours_;
  plan.tailMs = sweepTailMs_;
  const int stage = progressStage_;
  plan.reports = {
      .step = [this, stage] { Post([this, stage] { OnProgressStep(stage); }); },
      .done = [this](bool stoppedEarly, int32_t result) {
        Post([this, stoppedEarly, result] { OnSweepDone(stoppedEarly, result); });
      }};
  CConsumerTable& consumers = threads_.Consumers();
  int32_t result = threads_.StartArpSender(plan.base, plan.count, [plan, &consumers](RunFlag& run) {
    // Replies to the first requests would be lost while the capture is still opening.
    consumers.WaitWhileOpening(run, std::chrono::seconds(2));
    return RunArpSender(run, plan, FrameDevices());
  });
  if (result != 0) return result;
  // The local interface is recorded first, before any reply from the wire.
  tally_.own = ArpSender{plan.sourceAddress, plan.sourceMac};
  OnScanReply(tally_.own);
  return 0;
}

void CNetworkScan::StartReplies() {
  threads_.StartScanReceiver([this](RunFlag& run, CFrameQueue& queue) {
    auto onReply = [this](const ArpSender& reply) { Post([this, reply] { OnScanReply(reply); }); };
    // Each pair is posted once; the book also gives the sender the addresses to solicit.
    auto onNeighbour = [this, book = neighbours_](const Ipv6Neighbour& n) {
      if (book->Add(n)) Post([this, n] { OnIpv6Neighbour(n); });
    };
    return RunScanReplyProcessor(run, queue, onReply, onNeighbour);
  });
  emit SweepRunning(true);
}

void CNetworkScan::StopReplies() {
  threads_.StopScanReceiver();
  emit SweepRunning(false);
}

int32_t CNetworkScan::Refuse(ScanRefusal::Reason reason, BilingualText text) {
  emit Refused({reason, std::move(text.shown), std::move(text.source)});
  return rc::Failure;
}

void CNetworkScan::BeginProgress(ProgressSetup setup) {
  progressStage_ = ++lastStage_;
  emit ProgressBegun(setup);
}

void CNetworkScan::EndProgress() {
  if (progressStage_ == 0) return;
  progressStage_ = 0;
  emit ProgressEnded();
}

void CNetworkScan::OnScanReply(const ArpSender& reply) {
  const std::string ip = AddrToText(reply.address.data());
  const std::string mac = MacToText(reply.mac.data());
  ScanReplyRecord record = RecordScanReply(store_, ip, mac, threads_.WatchExists());
  // The local interface is recorded like a reply but is not one, nor a node the scan found.
  const bool own = reply.address == tally_.own.address && reply.mac == tally_.own.mac;
  if (!own) ++tally_.replies;
  for (size_t i = 0; i < record.up.size(); ++i)
    emit Event({.kind = ScanEvent::Kind::Up, .address = ip, .mac = mac});
  for (const MovedNode& moved : record.moved)
    emit Event({.kind = ScanEvent::Kind::Moved, .address = ip, .mac = mac,
            .oldAddress = PrintableLine(moved.oldAddress)});
  if (record.newNode) {
    ++newNodeCount_;
    if (!own) ++tally_.newNodes;
    emit Event({.kind = ScanEvent::Kind::New, .address = ip, .mac = mac});
  }
}

void CNetworkScan::OnIpv6Neighbour(const Ipv6Neighbour& neighbour) {
  if (std::optional<Ipv6Heard> heard = RecordHeardNeighbour(store_, neighbour))
    emit Event({.kind = ScanEvent::Kind::Ipv6Found, .address = heard->ipv4, .mac = heard->mac,
                .name = heard->address});
}

void CNetworkScan::OnSweepDone(bool stoppedEarly, int32_t result) {
  threads_.JoinArpSweep();
  StopReplies();
  // Replies the processor posted after this end are still queued; the outcome is decided once
  // they have been recorded.
  Post([this, stoppedEarly, result] { FinishSweep(stoppedEarly, result); });
}

void CNetworkScan::FinishSweep(bool stoppedEarly, int32_t result) {
  RecordMissedReplies();
  ScanEvent event{.kind = ScanEvent::Kind::SweepDone, .stoppedEarly = stoppedEarly, .result = result};
  if (stoppedEarly) {
    EndProgress();
    EndScan(event, Aborted());
  } else if (newNodeCount_ >= 1) {
    emit Event(event);
    state_ = State::Querying;
    for (const std::string& address : store_.NewNodeAddresses()) nameQueue_.push_back(address);
    scanQueued_ = true;
    if (!threads_.NameQueryExists()) StartNameRun();
  } else {
    EndProgress();
    EndScan(event, NothingNew());
  }
}

void CNetworkScan::RecordMissedReplies() {
  // A reply watch mode saw may have come after the scan's processor had stopped.
  for (const ArpSender& reply : handedOver_)
    if (!ReplyRecorded(store_, AddrToText(reply.address.data()), MacToText(reply.mac.data())))
      OnScanReply(reply);
  handedOver_.clear();
}

bool CNetworkScan::TakeReply(const ArpSender& reply) {
  if (state_ != State::Sweeping) return false;
  handedOver_.push_back(reply);
  return true;
}

void CNetworkScan::QueueNameQuery(const std::string& address) {
  if (std::find(nameQueue_.begin(), nameQueue_.end(), address) == nameQueue_.end())
    nameQueue_.push_back(address);
  if (!threads_.NameQueryExists()) StartNameRun();
}

void CNetworkScan::StartNameRun() {
  scanRun_ = std::exchange(scanQueued_, false);
  std::vector<std::string> targets = std::exchange(nameQueue_, {});
  // Only the scan's own run shows its progress.
  if (scanRun_) {
    // A step for each NetBIOS request; the host-name questions go out alongside.
    BeginProgress({Tr("NetworkScan", "コンピュータ名を問い合わせ中...").toStdString(),
                   static_cast<int>(targets.size()) & 0xFFFF});
  }
  NameQueryOptions options = nameOptions_;
  const uint32_t generation = ++nameGeneration_;
  options.reports = ReportsOfNameRun(generation, scanRun_ ? progressStage_ : 0);
  if (CGlobalDataStorage* gds = CGlobalDataStorage::Instance())
    if (std::optional<InterfacePair> pair = gds->SelectedPair()) options.interfaceAddress = pair->deviceAddress;
  CThreadManager& threads = threads_;
  const int32_t result = threads_.StartNameQuery([&threads, targets, options](RunFlag& run) {
    return RunNameQuerySender(run, threads, [&targets] { return targets; }, options);
  });
  if (result != 0) OnNameQueryDone(generation, false, result);
}

NameQueryReports CNetworkScan::ReportsOfNameRun(uint32_t generation, int stage) {
  return {
      .step = [this, stage] { Post([this, stage] { OnProgressStep(stage); }); },
      .name = [this](const std::string& address, const NameEntry& entry) {
        Post([this, address, entry] { OnNameAnswer(address, entry); });
      },
      .hostName = [this](const std::string& address, const std::string& name) {
        Post([this, address, name] { OnHostName(address, name); });
      },
      .failure = [this](const BilingualText& text, const BilingualText& caption) {
        Post([this, text, caption] { emit WorkerFailed(text.shown, caption.shown, text.source, caption.source); });
      },
      .done = [this, generation](bool stoppedEarly, int32_t result) {
        Post([this, generation, stoppedEarly, result] { OnNameQueryDone(generation, stoppedEarly, result); });
      }};
}

void CNetworkScan::Abort() {
  if (state_ == State::Sweeping)
    threads_.AbortArpSweep();
  else if (scanRun_)
    threads_.AbortNameQuery();
}

void CNetworkScan::OnNameAnswer(const std::string& address, const NameEntry& entry) {
  std::optional<AppliedName> applied = ApplyNameEntry(store_, address, entry);
  if (!applied) return;
  if (scanRun_) ++tally_.names;
  emit Event({.kind = ScanEvent::Kind::NameApplied, .address = address,
          .name = PrintableLine(applied->name), .group = applied->group});
}

void CNetworkScan::OnHostName(const std::string& address, const std::string& name) {
  std::optional<std::string> kept = ApplyHostName(store_, address, name);
  if (!kept) return;
  if (scanRun_) ++tally_.names;
  emit Event({.kind = ScanEvent::Kind::HostNameApplied, .address = address,
          .name = PrintableLine(*kept)});
}

void CNetworkScan::OnNameQueryDone(uint32_t generation, bool stoppedEarly, int32_t result) {
  // The end of a run stopped and joined meanwhile; the run going now is another.
  if (generation != nameGeneration_) return;
  threads_.JoinNameQuery();
  ScanEvent event{.kind = ScanEvent::Kind::QueryDone, .stoppedEarly = stoppedEarly, .result = result};
  const bool scanRun = std::exchange(scanRun_, false);
  if (!nameQueue_.empty()) StartNameRun();
  // A run for watch mode ends quietly; the count belongs to the last scan.
  if (!scanRun) {
    emit Event(event);
    return;
  }
  EndProgress();
  if (stoppedEarly)
    EndScan(event, Aborted());
  else if (newNodeCount_ >= 1)
    EndScan(event, CountMessage(newNodeCount_));
  else
    EndScan(event, {});
}

void CNetworkScan::EndScan(ScanEvent event, BilingualText message) {
  state_ = State::Idle;
  event.finished = true;
  event.message = std::move(message.shown);
  event.messageSource = std::move(message.source);
  PostOutputText(SummaryLine(std::time(nullptr)));
  emit Event(event);
}

std::string CNetworkScan::SummaryLine(int64_t endTime) const {
  return Tr("NetworkScan", "スキャン: %1 - %2  %3 アドレス、応答 %4、新規ノード %5、取得した名前 %6\r\n")
      .arg(TrArg(TimeToText(tally_.startTime)), TrArg(TimeToText(endTime)), TrArg(tally_.addresses),
           TrArg(tally_.replies), TrArg(tally_.newNodes), TrArg(tally_.names))
      .toStdString();
}

}  // namespace hw
