#pragma once
// The two workers of the computer-name query: the sender asks every new node for its names
// on one UDP socket, the receiver it starts on that socket posts each name entry answered.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "discovery/namesocket.h"
#include "discovery/nodestatus.h"
#include "net/threadmanager.h"

namespace hw {

struct NameQueryOptions {
  NameSocketFactory openSocket = OpenUdpSocket;
  uint16_t port = kNetbiosNamePort;
  int receiveTimeoutMs = 500;
  int tailMs = 100;  // after the last request, before the receiver is stopped
  int progressTicket = 0;  // whose progress window the steps go to
  std::reference_wrapper<IClock> clock = SystemClock();  // paces the requests and the tail
};

// The sender's body. targets is called once, on the worker, for the addresses to ask (copies
// taken under the store's lock). Posts one UM_PROGRESS_STEP per request and UM_NAME_QUERY_DONE
// as its last act; returns the receiver's exit code. A stop ends the pacing and the tail at
// once and interrupts the receiver's wait for the next answer; without a stop the receiver
// still takes the answer it is waiting for when it is told to end.
int32_t RunNameQuerySender(RunFlag& run, CThreadManager& threads,
                           const std::function<std::vector<std::string>()>& targets,
                           const NameQueryOptions& options = {});

// The receiver's body: posts one UM_NAME_ANSWER per name entry of every valid answer until
// its run flag is cleared, the socket is interrupted, or a receive fails for another reason
// than a time-out.
int32_t RunNameQueryReceiver(RunFlag& run, INameSocket& socket);

}  // namespace hw
