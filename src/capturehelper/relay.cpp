#include "capturehelper/relay.h"

#include <pcap/pcap.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "capturehelper/helperprotocol.h"
#include "capturehelper/ownaddresses.h"
#include "capturehelper/privileges.h"
#include "capturehelper/sendrequest.h"

namespace hw::helper {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kReadTimeoutMs = 500;
constexpr auto kOwnAddressesTrusted = std::chrono::seconds(1);
// The parent gets ARP and ICMPv6 frames alone: the kernel filter keeps the rest out, and the
// relay checks again, so that no other traffic of this host ever reaches an unprivileged process.
constexpr const char* kFilter = "arp or icmp6";

// ARP, or IPv6 whose header is followed straight by ICMPv6 (no extension headers).
bool Relayed(const u_char* bytes, size_t length) {
  if (length < 14) return false;
  if (bytes[12] == 0x08 && bytes[13] == 0x06) return true;
  return length >= 54 && bytes[12] == 0x86 && bytes[13] == 0xDD && bytes[20] == 58;
}

bool Tell(int fd, const void* data, size_t length) {
  return send(fd, data, length, MSG_NOSIGNAL) == static_cast<ssize_t>(length);
}

bool Tell(int fd, Kind kind, const std::string& text = {}) {
  std::string message(1, static_cast<char>(kind));
  message += text;
  return Tell(fd, message.data(), message.size());
}

bool TellStatus(int fd, Kind kind, int32_t status, const std::string& text) {
  std::string message = EncodeStatus(kind, status, text);
  return Tell(fd, message.data(), message.size());
}

std::string ActivationText(pcap_t* p, int status) {
  // The generic codes carry their own text in the handle; the others only have a name.
  bool hasText = status == PCAP_ERROR || status == PCAP_ERROR_NO_SUCH_DEVICE ||
                 status == PCAP_ERROR_PERM_DENIED || status == PCAP_ERROR_PROMISC_PERM_DENIED;
  return hasText && *pcap_geterr(p) ? pcap_geterr(p) : pcap_statustostr(status);
}

// The live handle, immediate and non-blocking, ARP and ICMPv6 only; null after telling the
// parent why.
pcap_t* OpenDevice(const std::string& device) {
  char errbuf[PCAP_ERRBUF_SIZE] = "";
  pcap_t* p = pcap_create(device.c_str(), errbuf);
  if (!p) {
    TellStatus(kControlFd, Kind::OpenFailed, PCAP_ERROR, errbuf);
    return nullptr;
  }
  pcap_set_snaplen(p, kCaptureLength);
  pcap_set_buffer_size(p, kCaptureBufferBytes);
  pcap_set_promisc(p, 0);
  pcap_set_timeout(p, kReadTimeoutMs);
  pcap_set_immediate_mode(p, 1);
  int status = pcap_activate(p);
  std::string failure;
  bpf_program program{};
  if (status < 0) {
    failure = ActivationText(p, status);
  } else if (pcap_setnonblock(p, 1, errbuf) != 0 || pcap_get_selectable_fd(p) < 0) {
    status = PCAP_ERROR;
    failure = *errbuf ? errbuf : "the device cannot be waited on";
  } else if (pcap_datalink(p) != DLT_EN10MB) {
    // A tunnel would take the ICMPv6 half of the filter and hand raw IP packets on as frames.
    status = PCAP_ERROR;
    failure = "the device has no Ethernet framing";
  } else if (pcap_compile(p, &program, kFilter, 1, PCAP_NETMASK_UNKNOWN) != 0 ||
             pcap_setfilter(p, &program) != 0) {
    status = PCAP_ERROR;
    failure = std::string("the capture filter could not be set: ") + pcap_geterr(p);
  }
  pcap_freecode(&program);
  if (failure.empty()) return p;
  TellStatus(kControlFd, Kind::OpenFailed, status, failure);
  pcap_close(p);
  return nullptr;
}

class CRelay {
 public:
  CRelay(pcap_t* p, std::string device)
      : p_(p), device_(std::move(device)), own_(ReadOwnAddresses(device_)) {}

  int Run() {
    for (;;) {
      pollfd fds[3] = {{kControlFd, POLLIN, 0},
                       {pcap_get_selectable_fd(p_), short(pending_.empty() ? POLLIN : 0), 0},
                       {kFramesFd, short(pending_.empty() ? 0 : POLLOUT), 0}};
      if (poll(fds, 3, -1) < 0) {
        if (errno == EINTR) continue;
        return kExitOk;
      }
      if (fds[0].revents & POLLIN) {
        if (!ServeRequest()) return kExitOk;
      } else if (fds[0].revents & (POLLHUP | POLLERR)) {
        return kExitOk;  // the parent went away
      }
      if (fds[2].revents & (POLLHUP | POLLERR)) return kExitOk;
      if ((fds[2].revents & POLLOUT) && !SendPending()) return kExitOk;
      if ((fds[1].revents & (POLLIN | POLLERR)) && !RelayFrames()) return kExitOpenFailed;
    }
  }

 private:
  // One request from the parent; false when the parent has gone.
  bool ServeRequest() {
    uint8_t message[128];
    iovec io{message, sizeof message};
    msghdr header{};
    header.msg_iov = &io;
    header.msg_iovlen = 1;
    ssize_t n = recvmsg(kControlFd, &header, 0);
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    if (n == 0) return false;
    size_t length = (header.msg_flags & MSG_TRUNC) ? sizeof message + 1 : static_cast<size_t>(n);
    // The interface's addresses may change while it is open: a removed one must stop being
    // allowed and a new one start, so what was read is trusted for a second at most.
    if (Clock::now() - ownRead_ > kOwnAddressesTrusted) {
      own_ = ReadOwnAddresses(device_);
      ownRead_ = Clock::now();
    }
    SendCheck check = CheckSendRequest(message, length, own_);
    if (check != SendCheck::Allowed) return Tell(kControlFd, Kind::Refused, RefusalText(check));
    if (pcap_sendpacket(p_, message + 1, static_cast<int>(length - 1)) != 0)
      return Tell(kControlFd, Kind::Refused, pcap_geterr(p_));
    return Tell(kControlFd, Kind::Sent);
  }

  // Reads what the capture holds; a frame the parent cannot take yet waits in pending_ and
  // the capture is not read again until it has gone (the kernel's buffer holds the rest).
  bool RelayFrames() {
    while (pending_.empty()) {
      pcap_pkthdr* header = nullptr;
      const u_char* bytes = nullptr;
      int r = pcap_next_ex(p_, &header, &bytes);
      if (r == 0) return true;
      if (r < 0) {
        TellStatus(kFramesFd, Kind::ReadFailed, r, pcap_geterr(p_));
        return false;
      }
      if (!Relayed(bytes, header->caplen)) continue;
      uint8_t kind = static_cast<uint8_t>(Kind::Frame);
      iovec io[2] = {{&kind, 1}, {const_cast<u_char*>(bytes), header->caplen}};
      msghdr message{};
      message.msg_iov = io;
      message.msg_iovlen = 2;
      if (sendmsg(kFramesFd, &message, MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
      pending_.assign(1, kind);
      pending_.insert(pending_.end(), bytes, bytes + header->caplen);
    }
    return true;
  }

  bool SendPending() {
    if (send(kFramesFd, pending_.data(), pending_.size(), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0) {
      pending_.clear();
      return true;
    }
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }

  pcap_t* p_;
  std::string device_;
  OwnAddresses own_;
  Clock::time_point ownRead_ = Clock::now();
  std::vector<uint8_t> pending_;
};

}  // namespace

int RunRelay(const std::string& device) {
  pcap_t* p = OpenDevice(device);
  if (!p) return kExitOpenFailed;
  // The packet socket is open: sending on it needs no capability, so none is kept.
  if (!DropAllCapabilities()) {
    TellStatus(kControlFd, Kind::OpenFailed, PCAP_ERROR, "the capabilities could not be dropped");
    pcap_close(p);
    return kExitOpenFailed;
  }
  int code = kExitOk;
  if (Tell(kControlFd, Kind::Opened)) code = CRelay(p, device).Run();
  pcap_close(p);
  return code;
}

}  // namespace hw::helper
