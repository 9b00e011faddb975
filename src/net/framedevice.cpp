#include "net/framedevice.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <pcap/pcap.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "core/result.h"
#include "net/capability.h"

namespace hw {
namespace {

constexpr int kSnapshotLength = 65536;
constexpr int kReadTimeoutMs = 500;
// Every reader of a handle wants ARP frames alone.
constexpr const char* kFilter = "arp";

std::string ActivationError(pcap_t* p, int status) {
  // The generic codes carry their own text in the handle; the others only have a name.
  bool hasText = status == PCAP_ERROR || status == PCAP_ERROR_NO_SUCH_DEVICE ||
                 status == PCAP_ERROR_PERM_DENIED || status == PCAP_ERROR_PROMISC_PERM_DENIED;
  std::string text = hasText && *pcap_geterr(p) ? pcap_geterr(p) : pcap_statustostr(status);
  if (status == PCAP_ERROR_PERM_DENIED || status == PCAP_ERROR_PROMISC_PERM_DENIED)
    text += " - capturing needs CAP_NET_RAW: run as root or grant it with \"" +
            GrantCaptureCommand() + "\"";
  return text;
}

// Keeps everything but ARP in the kernel: with segmentation offload, a bulk upload from this
// host hands the capture frames of up to 64 KB, each copied to every consumer only to be
// dropped. The consumers still check every frame, so a handle without the filter works, only
// at that cost: a failure is recorded, not fatal (a device whose link has no ARP, such as a
// tunnel, cannot take the filter at all).
void FilterArp(pcap_t* p, const std::string& device) {
  bpf_program program{};
  bool set = pcap_compile(p, &program, kFilter, 1, PCAP_NETMASK_UNKNOWN) == 0;
  if (set) {
    set = pcap_setfilter(p, &program) == 0;
    pcap_freecode(&program);
  }
  if (!set)
    RecordResult(rc::CaptureFilterFailed, std::string(pcap_geterr(p)) + ": " + device +
                                              " (every frame is captured)");
}

// A live handle in immediate mode, read without blocking: each wait is a poll on the
// handle's descriptor, so a frame is handed over as soon as it arrives and a quiet interface
// still returns after the read time-out.
class CLiveDevice : public IFrameDevice {
 public:
  explicit CLiveDevice(pcap_t* p)
      : p_(p), fd_(pcap_get_selectable_fd(p)), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
  ~CLiveDevice() override {
    if (wake_ >= 0) close(wake_);
    pcap_close(p_);
  }

  int Next(const uint8_t** data, size_t* length) override {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    for (;;) {
      pcap_pkthdr* header = nullptr;
      const u_char* bytes = nullptr;
      int r = pcap_next_ex(p_, &header, &bytes);
      if (r == 1) {
        *data = bytes;
        *length = header->caplen;
        return 1;
      }
      if (r < 0) return r;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return 0;
      pollfd pfd[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
      if (poll(pfd, wake_ >= 0 ? 2 : 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
        return PCAP_ERROR;
      if (pfd[1].revents & POLLIN) {
        eventfd_t count;
        eventfd_read(wake_, &count);
        return 0;
      }
    }
  }

  void Wake() override {
    if (wake_ >= 0) eventfd_write(wake_, 1);
  }

  int Send(const uint8_t* data, size_t length) override {
    return pcap_sendpacket(p_, data, static_cast<int>(length)) == 0 ? 0 : -1;
  }

  std::string LastError() const override { return pcap_geterr(p_); }

 private:
  pcap_t* p_;
  int fd_;
  int wake_;
};

class CLiveOpener : public IFrameDeviceOpener {
 public:
  std::unique_ptr<IFrameDevice> Open(const std::string& device, int promiscuous,
                                     std::string& error) override {
    char errbuf[PCAP_ERRBUF_SIZE] = "";
    pcap_t* p = pcap_create(device.c_str(), errbuf);
    if (!p) {
      error = errbuf;
      return nullptr;
    }
    pcap_set_snaplen(p, kSnapshotLength);
    pcap_set_promisc(p, promiscuous ? 1 : 0);
    pcap_set_timeout(p, kReadTimeoutMs);
    pcap_set_immediate_mode(p, 1);
    int status = pcap_activate(p);
    if (status < 0) {
      error = ActivationError(p, status);
      pcap_close(p);
      return nullptr;
    }
    if (pcap_setnonblock(p, 1, errbuf) != 0 || pcap_get_selectable_fd(p) < 0) {
      error = *errbuf ? errbuf : "the device cannot be waited on";
      pcap_close(p);
      return nullptr;
    }
    FilterArp(p, device);
    return std::make_unique<CLiveDevice>(p);
  }
};

CLiveOpener g_live;
std::atomic<IFrameDeviceOpener*> g_opener{nullptr};

}  // namespace

IFrameDeviceOpener& FrameDevices() {
  IFrameDeviceOpener* o = g_opener.load();
  return o ? *o : g_live;
}

void SetFrameDevices(IFrameDeviceOpener* opener) { g_opener.store(opener); }

}  // namespace hw
