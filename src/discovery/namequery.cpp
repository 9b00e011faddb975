#include "discovery/namequery.h"

#include <chrono>
#include <cstring>

#include "core/result.h"
#include "net/notify.h"

namespace hw {
namespace {

constexpr size_t kReceiveBufferLength = 4096;

// A fatal socket error is logged with its reason and shown in a box by the UI thread, so the
// worker never waits for someone to press OK.
void ReportSocketError(const std::string& text, const std::string& caption,
                       const std::string& detail) {
  RecordResult(rc::Failure, text + detail);
  CNotifyReceiver::Post({UM_WORKER_ERROR, ErrorBox{text, caption}});
}

}  // namespace

int32_t RunNameQueryReceiver(RunFlag& run, INameSocket& socket) {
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
        ReportSocketError("recvfrom エラー (WSAGetLastError = " + std::to_string(error) + ")",
                          "致命的エラー", std::string(": ") + std::strerror(error));
        return 0;
      case INameSocket::ReceiveStatus::Datagram:
        for (const NameEntry& entry : ParseNodeStatusAnswer(buffer.data(), length))
          CNotifyReceiver::Post({UM_NAME_ANSWER, NameAnswer{from, entry}});
        break;
    }
  }
  return 0;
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
    ReportSocketError("setsockopt エラー!", "致命的なエラー", "");
  } else {
    IClock& clock = options.clock;
    // The receiver blocks in its socket, where no clock wait reaches it.
    CStopCallback interruptReceiver(run, [&s = *socket] { s.Interrupt(); });
    CPacer pacer(clock, std::chrono::milliseconds(threads.namePacingMs.load()));
    for (; sent < n && run.load(); ++sent) {
      socket->SendTo(addresses[sent], options.port, request.data(), request.size());
      if (sent == 0) {
        // The first send has bound the socket, so the receiver can read from it now.
        threads.sharedSocket.store(socket->Handle());
        INameSocket& shared = *socket;
        threads.StartNameReceiver([&shared](RunFlag& r) { return RunNameQueryReceiver(r, shared); });
      }
      CNotifyReceiver::Post({UM_PROGRESS_STEP, ProgressStep{options.progressTicket}});
      pacer.Wait(run);
    }
    clock.WaitFor(run, std::chrono::milliseconds(options.tailMs));
    result = threads.JoinNameReceiver();
  }
  socket.reset();
  threads.sharedSocket.store(-1);
  // Only a stop makes the query end early; a socket that could not be set up sends nothing
  // and ends it normally.
  const int32_t stoppedEarly = sent < n && run.load() == 0 ? 1 : 0;
  CNotifyReceiver::Post({UM_NAME_QUERY_DONE, DoneInfo{stoppedEarly, result}});
  return result;
}

}  // namespace hw
