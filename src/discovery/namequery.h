#pragma once
// The two workers of the computer-name query: the sender asks every new node for its names
// on one UDP socket, the receiver it starts on that socket posts each name entry answered.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
};

// The sender's body. targets is called once, on the worker, for the addresses to ask (copies
// taken under the store's lock). Posts one UM_PROGRESS_STEP per request and UM_NAME_QUERY_DONE
// as its last act; returns the receiver's exit code.
int32_t RunNameQuerySender(RunFlag& run, CThreadManager& threads,
                           const std::function<std::vector<std::string>()>& targets,
                           const NameQueryOptions& options = {});

// The receiver's body: posts one UM_NAME_ANSWER per name entry of every valid answer until
// its run flag is cleared or a receive fails for another reason than a time-out.
int32_t RunNameQueryReceiver(RunFlag& run, INameSocket& socket);

}  // namespace hw
