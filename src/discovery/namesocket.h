#pragma once
// The UDP socket the name query sends and receives on: the live POSIX socket, or a fake in
// tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hw {

class INameSocket {
 public:
  enum class ReceiveStatus { Datagram, Quiet, Interrupted, Error };

  virtual ~INameSocket() = default;
  // The descriptor published in the thread manager's shared socket field; -1 when invalid.
  virtual int Handle() const = 0;
  // False when the socket is invalid or the time-out cannot be set.
  virtual bool SetReceiveTimeout(int milliseconds) = 0;
  // The outcome is not looked at by the query; false on failure.
  virtual bool SendTo(const std::string& address, uint16_t port, const uint8_t* data,
                      size_t length) = 0;
  // Datagram: length and the sender's dotted address are filled in. Quiet: the time-out
  // passed or the node answered "port unreachable". Interrupted: Interrupt was called and no
  // datagram is left. Error: anything else, with its errno.
  virtual ReceiveStatus Receive(uint8_t* buffer, size_t size, size_t& length, std::string& from,
                                int& error) = 0;
  // Any thread: ends a pending Receive at once and makes every later one return what is
  // still queued, then Interrupted, without waiting.
  virtual void Interrupt() = 0;
};

using NameSocketFactory = std::function<std::unique_ptr<INameSocket>()>;

// A fresh IPv4 UDP socket.
std::unique_ptr<INameSocket> OpenUdpSocket();

// A socket whose multicast leaves through the interface with that IPv4 address (no route is
// needed), with the time to live multicast DNS asks for and without hearing itself; none when
// the address is not one or an option cannot be set.
using MulticastSocketFactory = std::function<std::unique_ptr<INameSocket>(const std::string& interfaceAddress)>;
std::unique_ptr<INameSocket> OpenMulticastSocket(const std::string& interfaceAddress);

}  // namespace hw
