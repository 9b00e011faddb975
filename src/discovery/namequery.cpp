#include "discovery/namequery.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <set>

#include "core/result.h"

namespace hw {
namespace {

constexpr size_t kReceiveBufferLength = 4096;

// A fatal socket error is logged with its reason and shown in a box by the UI thread, so the
// worker never waits for someone to press OK.
void ReportSocketError(const NameQueryReports& reports, const std::string& text,
                       const std::string& caption, const std::string& detail) {
  RecordResult(rc::Failure, text + detail);
  reports.failure(text, caption);
}

DatagramHandler NameEntryReporter(const NameQueryReports& reports) {
  return [&reports](const uint8_t* data, size_t length, const std::string& from) {
    for (const NameEntry& entry : ParseNodeStatusAnswer(data, length)) reports.name(from, entry);
  };
}

struct Round {
  size_t sent = 0;
  int32_t result = 0;
};

// One request per address, paced, with a receiver on the socket from the first send on (the
// first send binds the socket); after the tail the receiver is stopped and joined.
Round RunPacedRound(RunFlag& run, CThreadManager& threads, INameSocket& socket,
                    const std::vector<std::string>& addresses,
                    const std::function<void(const std::string&)>& send, DatagramHandler handle,
                    int tailMs, const NameQueryOptions& options) {
  IClock& clock = options.clock;
  // The receiver blocks in its socket, where no clock wait reaches it.
  CStopCallback interruptReceiver(run, [&socket] { socket.Interrupt(); });
  CPacer pacer(clock, options.pacing);
  Round round;
  for (; round.sent < addresses.size() && run.load(); ++round.sent) {
    send(addresses[round.sent]);
    if (round.sent == 0) {
      threads.StartNameReceiver(
          [&socket, handle = std::move(handle), &reports = options.reports](RunFlag& r) {
            return RunDatagramReceiver(r, socket, handle, reports);
          });
    }
    options.reports.step();
    pacer.Wait(run);
  }
  clock.WaitFor(run, std::chrono::milliseconds(tailMs));
  round.result = threads.JoinNameReceiver();
  return round;
}

// Multicast DNS for every address, with reverse DNS running meanwhile; a node multicast DNS
// names keeps that name. Every host name is reported before this returns; false when a stop
// cut it short.
bool AskHostNames(RunFlag& run, CThreadManager& threads, const std::vector<std::string>& addresses,
                  const NameQueryOptions& options) {
  if (addresses.empty()) return run.load() != 0;
  const auto reverseDeadline = std::chrono::steady_clock::now() + options.reverseBudget;
  std::shared_ptr<CReverseLookup::Batch> reverse =
      options.reverseLookup ? options.reverseLookup->Start(addresses) : nullptr;
  const std::set<std::string> asked(addresses.begin(), addresses.end());
  std::set<std::string> named;  // the receiver's until it is joined
  auto post = [&named, &options](const std::string& address, const std::string& name) {
    if (named.insert(address).second) options.reports.hostName(address, name);
  };
  std::unique_ptr<INameSocket> socket =
      options.openMdnsSocket ? options.openMdnsSocket(options.interfaceAddress) : nullptr;
  if (socket && socket->SetReceiveTimeout(options.receiveTimeoutMs)) {
    int sendErrors = 0;
    auto send = [&](const std::string& address) {
      std::vector<uint8_t> query = BuildReverseQuery(address);
      if (!socket->SendTo(options.mdnsGroup, options.mdnsPort, query.data(), query.size()))
        ++sendErrors;
    };
    // A node names only itself: a record about another address is a claim any host on the
    // link could make, and the name is later opened as a shared folder.
    auto handle = [&](const uint8_t* data, size_t length, const std::string& from) {
      for (const ReverseRecord& record : ParseReverseAnswer(data, length))
        if (record.address == from && asked.count(record.address))
          post(record.address, record.name);
    };
    RunPacedRound(run, threads, *socket, addresses, send, handle, options.mdnsTailMs, options);
    // Unlike a silent node, a question that never left says something about the interface.
    if (sendErrors > 0)
      RecordResult(rc::Failure, "マルチキャストDNSの問い合わせを " + std::to_string(sendErrors) +
                                    " 件送信できませんでした (" + options.interfaceAddress + ")");
  } else if (options.openMdnsSocket) {
    RecordResult(rc::Failure, "マルチキャストDNSのソケットを用意できません: " +
                                  (options.interfaceAddress.empty() ? std::string("IPv4アドレスのないインターフェース")
                                                                    : options.interfaceAddress));
  }
  socket.reset();
  if (reverse)
    for (const auto& [address, name] : reverse->Collect(run, reverseDeadline)) post(address, name);
  return run.load() != 0;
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
        ReportSocketError(reports, "recvfrom エラー (WSAGetLastError = " + std::to_string(error) + ")",
                          "致命的エラー", std::string(": ") + std::strerror(error));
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
  const NodeStatusRequest request = BuildNodeStatusRequest();
  const std::vector<std::string> addresses = targets();
  const size_t n = addresses.size();
  std::unique_ptr<INameSocket> socket = options.openSocket();
  int32_t result = 0;
  size_t sent = 0;
  if (!socket || !socket->SetReceiveTimeout(options.receiveTimeoutMs)) {
    ReportSocketError(options.reports, "setsockopt エラー!", "致命的なエラー", "");
  } else {
    auto send = [&](const std::string& address) {
      socket->SendTo(address, options.port, request.data(), request.size());
    };
    Round round = RunPacedRound(run, threads, *socket, addresses, send,
                                NameEntryReporter(options.reports), options.tailMs, options);
    sent = round.sent;
    result = round.result;
  }
  socket.reset();
  bool complete = sent == n;
  if (complete && run.load()) complete = AskHostNames(run, threads, addresses, options);
  // Only a stop makes the query end early; a socket that could not be set up sends nothing
  // and ends it normally.
  options.reports.done(!complete && run.load() == 0, result);
  return result;
}

}  // namespace hw
