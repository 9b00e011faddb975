#pragma once
// The workers of the name query. The sender asks every new node for its NetBIOS names on one
// UDP socket and, alongside, for its host name: by multicast DNS on a second socket, several
// questions to a datagram, and by reverse DNS through the system resolver. A receiver on each
// socket, started by the sender, reports what is answered.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/bilingual.h"
#include "core/clock.h"
#include "discovery/mdnsmessage.h"
#include "discovery/namesocket.h"
#include "discovery/nodestatus.h"
#include "discovery/reverselookup.h"
#include "net/threadmanager.h"

namespace hw {

// What a run tells, on its sender's and receivers' threads; nothing unless set.
struct NameQueryReports {
  std::function<void()> step = [] {};  // a NetBIOS request (and what went with it) went out
  // One name entry of a NetBIOS answer from address.
  std::function<void(const std::string& address, const NameEntry& entry)> name =
      [](const std::string&, const NameEntry&) {};
  // A node's host name as the network gave it (UTF-8 text as sent).
  std::function<void(const std::string& address, const std::string& name)> hostName =
      [](const std::string&, const std::string&) {};
  // A socket failed: the text and caption of the box the operator is shown.
  std::function<void(const BilingualText& text, const BilingualText& caption)> failure =
      [](const BilingualText&, const BilingualText&) {};
  std::function<void(bool stoppedEarly, int32_t result)> done = [](bool, int32_t) {};  // the last
};

struct NameQueryOptions {
  NameSocketFactory openSocket = OpenUdpSocket;
  uint16_t port = kNetbiosNamePort;
  int receiveTimeoutMs = 500;
  int tailMs = 100;  // after the last request, before the receiver is stopped
  std::chrono::milliseconds pacing{50};  // between two requests
  std::reference_wrapper<IClock> clock = SystemClock();  // paces the requests and the tail
  // The host-name part; each half is left out while its seam is empty (so tests never reach
  // a real network through a default).
  MulticastSocketFactory openMdnsSocket;
  std::string interfaceAddress;  // where the multicast questions leave
  std::string mdnsGroup = kMdnsGroup;
  uint16_t mdnsPort = kMdnsPort;
  int mdnsTailMs = 250;  // after the last multicast datagram
  std::shared_ptr<CReverseLookup> reverseLookup;
  std::chrono::milliseconds reverseBudget{1000};  // from the start of the run
  NameQueryReports reports;
};

// The sender's body. targets is called once, on the worker, for the addresses to ask (copies
// taken under the store's lock). Reports one step per NetBIOS request, the names and host
// names as answers come, and its end as its last act; returns the NetBIOS receiver's exit
// code. A stop ends the pacing, the tails and the wait for reverse DNS at once and interrupts
// the receivers' waits; without a stop a receiver still takes the answer it is waiting for
// when it is told to end.
int32_t RunNameQuerySender(RunFlag& run, CThreadManager& threads,
                           const std::function<std::vector<std::string>()>& targets,
                           const NameQueryOptions& options = {});

// A receiver's body: hands every datagram to handle until its run flag is cleared, the
// socket is interrupted, or a receive fails for another reason than a time-out (reported).
using DatagramHandler =
    std::function<void(const uint8_t* data, size_t length, const std::string& from)>;
int32_t RunDatagramReceiver(RunFlag& run, INameSocket& socket, const DatagramHandler& handle,
                            const NameQueryReports& reports);

// The NetBIOS receiver: one name report per name entry of every valid answer.
int32_t RunNameQueryReceiver(RunFlag& run, INameSocket& socket, const NameQueryReports& reports);

}  // namespace hw
