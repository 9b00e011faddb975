#pragma once
// The workers of the name query. The sender asks every new node for its NetBIOS names on one
// UDP socket, then for its host name: by multicast DNS on a second socket, and by reverse DNS
// through the system resolver at the same time. A receiver on each socket, started by the
// sender, posts what is answered.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/clock.h"
#include "discovery/mdnsmessage.h"
#include "discovery/namesocket.h"
#include "discovery/nodestatus.h"
#include "discovery/reverselookup.h"
#include "net/threadmanager.h"

namespace hw {

struct NameQueryOptions {
  NameSocketFactory openSocket = OpenUdpSocket;
  uint16_t port = kNetbiosNamePort;
  int receiveTimeoutMs = 500;
  int tailMs = 100;  // after the last request, before the receiver is stopped
  int progressStage = 0;  // the scan stage the steps count for; 0: none
  uint32_t generation = 0;  // the run's number, given back with UM_NAME_QUERY_DONE
  std::reference_wrapper<IClock> clock = SystemClock();  // paces the requests and the tail
  // The host-name part; each half is left out while its seam is empty (so tests never reach
  // a real network through a default).
  MulticastSocketFactory openMdnsSocket;
  std::string interfaceAddress;  // where the multicast questions leave
  std::string mdnsGroup = kMdnsGroup;
  uint16_t mdnsPort = kMdnsPort;
  int mdnsTailMs = 250;
  std::shared_ptr<CReverseLookup> reverseLookup;
  std::chrono::milliseconds reverseBudget{1000};  // from the first multicast question on
};

// The sender's body. targets is called once, on the worker, for the addresses to ask (copies
// taken under the store's lock). Posts one UM_PROGRESS_STEP per request (NetBIOS and multicast
// DNS), UM_NAME_ANSWER and UM_HOST_NAME as answers come, and UM_NAME_QUERY_DONE as its last
// act; returns the NetBIOS receiver's exit code. A stop ends the pacing, the tails and the
// wait for reverse DNS at once and interrupts the receivers' waits; without a stop a receiver
// still takes the answer it is waiting for when it is told to end.
int32_t RunNameQuerySender(RunFlag& run, CThreadManager& threads,
                           const std::function<std::vector<std::string>()>& targets,
                           const NameQueryOptions& options = {});

// A receiver's body: hands every datagram to handle until its run flag is cleared, the
// socket is interrupted, or a receive fails for another reason than a time-out.
using DatagramHandler =
    std::function<void(const uint8_t* data, size_t length, const std::string& from)>;
int32_t RunDatagramReceiver(RunFlag& run, INameSocket& socket, const DatagramHandler& handle);

// The NetBIOS receiver: one UM_NAME_ANSWER per name entry of every valid answer.
int32_t RunNameQueryReceiver(RunFlag& run, INameSocket& socket);

}  // namespace hw
