#include "discovery/namesocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace hw {
namespace {

class CUdpSocket : public INameSocket {
 public:
  CUdpSocket() : fd_(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}
  ~CUdpSocket() override {
    if (fd_ >= 0) close(fd_);
  }
  CUdpSocket(const CUdpSocket&) = delete;
  CUdpSocket& operator=(const CUdpSocket&) = delete;

  int Handle() const override { return fd_; }

  bool SetReceiveTimeout(int milliseconds) override {
    if (fd_ < 0) return false;
    timeval tv{milliseconds / 1000, (milliseconds % 1000) * 1000};
    return setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
  }

  bool SendTo(const std::string& address, uint16_t port, const uint8_t* data,
              size_t length) override {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return false;
    return sendto(fd_, data, length, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) ==
           static_cast<ssize_t>(length);
  }

  ReceiveStatus Receive(uint8_t* buffer, size_t size, size_t& length, std::string& from,
                        int& error) override {
    sockaddr_in peer{};
    socklen_t peerLength = sizeof peer;
    ssize_t n = recvfrom(fd_, buffer, size, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
    // A shut-down socket hands out what it holds, then returns 0 at once.
    if (n <= 0 && interrupted_.load()) return ReceiveStatus::Interrupted;
    if (n < 0) {
      error = errno;
      bool quiet = error == EAGAIN || error == EWOULDBLOCK || error == ECONNREFUSED ||
                   error == EINTR;
      return quiet ? ReceiveStatus::Quiet : ReceiveStatus::Error;
    }
    char text[INET_ADDRSTRLEN] = "";
    inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text);
    from = text;
    length = static_cast<size_t>(n);
    return ReceiveStatus::Datagram;
  }

  bool SetMulticastInterface(const std::string& address) {
    in_addr local{};
    const unsigned char ttl = 255;
    const unsigned char loop = 0;
    return fd_ >= 0 && inet_pton(AF_INET, address.c_str(), &local) == 1 &&
           setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_IF, &local, sizeof local) == 0 &&
           setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) == 0 &&
           setsockopt(fd_, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) == 0;
  }

  void Interrupt() override {
    interrupted_.store(true);
    // Shutting the receiving side wakes a blocked recvfrom; Linux does it on an unconnected
    // UDP socket too, although it answers ENOTCONN.
    if (fd_ >= 0) shutdown(fd_, SHUT_RD);
  }

 private:
  int fd_;
  std::atomic<bool> interrupted_{false};
};

}  // namespace

std::unique_ptr<INameSocket> OpenUdpSocket() { return std::make_unique<CUdpSocket>(); }

std::unique_ptr<INameSocket> OpenMulticastSocket(const std::string& interfaceAddress) {
  auto socket = std::make_unique<CUdpSocket>();
  if (!socket->SetMulticastInterface(interfaceAddress)) return nullptr;
  return socket;
}

}  // namespace hw
