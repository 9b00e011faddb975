#pragma once
// What the metrics benchmarks share: a profile of watched nodes, and one scrape over HTTP from
// another thread while this thread serves it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "model/datatree.h"

namespace hw::bench {

// count watched nodes at addresses no lab host holds, with two watch items each (checked or
// not); one in seven down, the rest up.
inline void AddWatchedNodes(CDataTree& store, int count, bool itemsEnabled, int firstIndex = 0) {
  for (int i = firstIndex; i < firstIndex + count; ++i) {
    auto n = std::make_unique<CItemNode>();
    char text[32];
    std::snprintf(text, sizeof text, "10.78.%d.%d", i / 250, i % 250 + 1);
    n->ipAddress = text;
    std::snprintf(text, sizeof text, "02:00:00:%02X:%02X:%02X", (i >> 16) & 255, (i >> 8) & 255, i & 255);
    n->macAddress = text;
    n->computerName = "HOST" + std::to_string(i);
    n->watchEnabled = 1;
    n->watchState = i % 7 == 0 ? NodeState::Down : NodeState::Up;
    n->lastArpReply = 1765000000 + i;
    n->ResizeWatchItems(2);
    n->watchItems[0].port = 22;
    n->watchItems[1].port = 443;
    n->watchItems[0].enabled = n->watchItems[1].enabled = itemsEnabled ? 1 : 0;
    store.AddNode(std::move(n));
  }
}

// GET /metrics from 127.0.0.1:port on a thread of its own while this thread runs its events;
// the bytes of the whole answer (0 on failure).
inline size_t Scrape(uint16_t port) {
  std::atomic<bool> done{false};
  size_t bytes = 0;
  std::thread client([&] {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) {
      const char request[] = "GET /metrics HTTP/1.1\r\nHost: bench\r\nConnection: close\r\n\r\n";
      send(fd, request, sizeof request - 1, 0);
      std::string answer;
      char buffer[65536];
      ssize_t n;
      size_t want = std::string::npos;
      while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) {
        answer.append(buffer, static_cast<size_t>(n));
        const size_t end = answer.find("\r\n\r\n");
        const size_t length = answer.find("Content-Length: ");
        if (want == std::string::npos && end != std::string::npos && length != std::string::npos)
          want = end + 4 + std::stoul(answer.substr(length + 16));
        if (answer.size() >= want) break;
      }
      bytes = answer.size() >= want ? answer.size() : 0;
    }
    close(fd);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  client.join();
  return bytes;
}

}  // namespace hw::bench
