#include "discovery/namequery.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>

#include "core/bilingual.h"
#include "core/result.h"
#include "core/translation.h"

namespace hw {
namespace {

constexpr size_t kReceiveBufferLength = 4096;

// A fatal socket error is logged with its reason and shown in a box by the UI thread, so the
// worker never waits for someone to press OK.
void ReportSocketError(const NameQueryReports& reports, const BilingualText& text,
                       const BilingualText& caption, const std::string& detail) {
  RecordResult(rc::Failure, text.shown + detail);
  reports.failure(text, caption);
}

DatagramHandler NameEntryReporter(const NameQueryReports& reports) {
  return [&reports](const uint8_t* data, size_t length, const std::string& from) {
    for (const NameEntry& entry : ParseNodeStatusAnswer(data, length)) reports.name(from, entry);
  };
}

// The host-name half of a run: the multicast questions, packed several to a datagram and sent
// alongside the NetBIOS requests, and reverse DNS for every address from the start. A node
// multicast DNS names keeps that name.
class CHostNameQuery {
 public:
  CHostNameQuery(const std::vector<std::string>& addresses, const NameQueryOptions& options)
      : options_(options),
        asked_(addresses.begin(), addresses.end()),
        reverseDeadline_(std::chrono::steady_clock::now() + options.reverseBudget) {
    if (addresses.empty()) return;
    if (options.reverseLookup) reverse_ = options.reverseLookup->Start(addresses);
    if (!options.openMdnsSocket) return;
    socket_ = options.openMdnsSocket(options.interfaceAddress);
    if (socket_ && socket_->SetReceiveTimeout(options.receiveTimeoutMs)) {
      queries_ = BuildReverseQueries(addresses);
      return;
    }
    socket_.reset();
    RecordResult(rc::Failure, Tr("NameQuery", "マルチキャストDNSのソケットを用意できません: %1")
                                  .arg(options.interfaceAddress.empty()
                                           ? Tr("NameQuery", "IPv4アドレスのないインターフェース")
                                           : TrArg(options.interfaceAddress))
                                  .toStdString());
  }

  // Any thread: ends the receiver's wait at once.
  void Interrupt() {
    if (socket_) socket_->Interrupt();
  }

  // Sends the datagram due with the NetBIOS request numbered i, if one is; the first starts
  // the receiver, as it binds the socket.
  void SendWith(size_t i, CThreadManager& threads) {
    if (i >= queries_.size()) return;
    if (!socket_->SendTo(options_.mdnsGroup, options_.mdnsPort, queries_[i].data(), queries_[i].size()))
      ++sendErrors_;
    lastSent_ = options_.clock.get().Now();
    if (i == 0) threads.StartHostNameReceiver([this](RunFlag& run) { return Receive(run); });
  }

  // When the receiver should be told to end: a tail after the last datagram; none when none
  // went out.
  std::optional<IClock::TimePoint> End() const {
    if (!lastSent_) return std::nullopt;
    return *lastSent_ + std::chrono::milliseconds(options_.mdnsTailMs);
  }

  // Once the receiver has been joined: the reverse names of the nodes multicast DNS left
  // unnamed, after every lookup has ended, their time is up or a stop came.
  void Finish(const RunFlag& run) {
    // Unlike a silent node, a question that never left says something about the interface.
    if (sendErrors_ > 0)
      RecordResult(rc::Failure, Tr("NameQuery", "マルチキャストDNSの問い合わせを %1 件送信できませんでした (%2)")
                                    .arg(TrArg(sendErrors_), TrArg(options_.interfaceAddress))
                                    .toStdString());
    if (reverse_)
      for (const auto& [address, name] : reverse_->Collect(run, reverseDeadline_)) Post(address, name);
  }

 private:
  // A node names only itself: a record about another address is a claim any host on the link
  // could make, and the name is later opened as a shared folder.
  int32_t Receive(RunFlag& run) {
    auto handle = [this](const uint8_t* data, size_t length, const std::string& from) {
      for (const ReverseRecord& record : ParseReverseAnswer(data, length))
        if (record.address == from && asked_.count(record.address)) Post(record.address, record.name);
    };
    return RunDatagramReceiver(run, *socket_, handle, options_.reports);
  }

  void Post(const std::string& address, const std::string& name) {
    if (named_.insert(address).second) options_.reports.hostName(address, name);
  }

  const NameQueryOptions& options_;
  const std::set<std::string> asked_;
  const std::chrono::steady_clock::time_point reverseDeadline_;
  std::shared_ptr<CReverseLookup::Batch> reverse_;
  std::unique_ptr<INameSocket> socket_;
  std::vector<std::vector<uint8_t>> queries_;
  int sendErrors_ = 0;
  std::optional<IClock::TimePoint> lastSent_;
  std::set<std::string> named_;  // the receiver's until it is joined
};

struct Round {
  size_t sent = 0;
  int32_t result = 0;
};

// A NetBIOS request to every address, paced, with the host-name datagrams alongside and a
// receiver on each socket from its first send on (which binds it); after the tails both
// receivers are stopped and joined, then the reverse names are added.
Round AskEveryName(RunFlag& run, CThreadManager& threads, INameSocket& socket,
                   const std::vector<std::string>& addresses, const NameQueryOptions& options) {
  const NodeStatusRequest request = BuildNodeStatusRequest();
  CHostNameQuery hostNames(addresses, options);
  IClock& clock = options.clock;
  // The receivers block in their sockets, where no clock wait reaches them.
  CStopCallback interruptReceivers(run, [&socket, &hostNames] {
    socket.Interrupt();
    hostNames.Interrupt();
  });
  CPacer pacer(clock, options.pacing);
  Round round;
  for (; round.sent < addresses.size() && run.load(); ++round.sent) {
    socket.SendTo(addresses[round.sent], options.port, request.data(), request.size());
    if (round.sent == 0)
      threads.StartNameReceiver([&socket, &reports = options.reports](RunFlag& r) {
        return RunNameQueryReceiver(r, socket, reports);
      });
    hostNames.SendWith(round.sent, threads);
    options.reports.step();
    pacer.Wait(run);
  }
  IClock::TimePoint end = clock.Now() + std::chrono::milliseconds(options.tailMs);
  if (std::optional<IClock::TimePoint> hostNamesEnd = hostNames.End()) end = std::max(end, *hostNamesEnd);
  clock.WaitUntil(run, end);
  round.result = threads.JoinNameReceivers();
  hostNames.Finish(run);
  return round;
}

}  // namespace

int32_t RunDatagramReceiver(RunFlag& run, INameSocket& socket, const DatagramHandler& handle,
                            const NameQueryReports& reports) {
  std::vector<uint8_t> buffer(kReceiveBufferLength);
  while (run.load()) {
    size_t length = 0;
    std::string from;
    int error = 0;
    switch (socket.Receive(buffer.data(), buffer.size(), length, from, error)) {
      case INameSocket::ReceiveStatus::Quiet:
        continue;
      case INameSocket::ReceiveStatus::Interrupted:
        return 0;
      case INameSocket::ReceiveStatus::Error:
        ReportSocketError(reports,
                          Bilingual("NameQuery", QT_TRANSLATE_NOOP("NameQuery", "recvfrom エラー (WSAGetLastError = %1)"), error),
                          Bilingual("NameQuery", QT_TRANSLATE_NOOP("NameQuery", "致命的エラー")),
                          std::string(": ") + std::strerror(error));
        return 0;
      case INameSocket::ReceiveStatus::Datagram:
        handle(buffer.data(), length, from);
        break;
    }
  }
  return 0;
}

int32_t RunNameQueryReceiver(RunFlag& run, INameSocket& socket, const NameQueryReports& reports) {
  return RunDatagramReceiver(run, socket, NameEntryReporter(reports), reports);
}

int32_t RunNameQuerySender(RunFlag& run, CThreadManager& threads,
                           const std::function<std::vector<std::string>()>& targets,
                           const NameQueryOptions& options) {
  const std::vector<std::string> addresses = targets();
  std::unique_ptr<INameSocket> socket = options.openSocket();
  Round round;
  if (!socket || !socket->SetReceiveTimeout(options.receiveTimeoutMs))
    ReportSocketError(options.reports, Bilingual("NameQuery", QT_TRANSLATE_NOOP("NameQuery", "setsockopt エラー!")),
                      Bilingual("NameQuery", QT_TRANSLATE_NOOP("NameQuery", "致命的なエラー")), "");
  else
    round = AskEveryName(run, threads, *socket, addresses, options);
  socket.reset();
  // Only a stop makes the query end early; a socket that could not be set up sends nothing
  // and ends it normally.
  options.reports.done(round.sent < addresses.size() && run.load() == 0, round.result);
  return round.result;
}

}  // namespace hw
