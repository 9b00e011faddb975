#pragma once
// An in-process network for threaded discovery tests: hosts that answer ARP requests sent
// through a fake frame device (their replies come back through a fake capture) and node-status
// requests and multicast DNS questions sent through fake name sockets, and a reverse DNS.
// Nothing reaches a real interface.
#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "answerbuilder.h"
#include "core/globaldata.h"
#include "discovery/mdnsmessage.h"
#include "discovery/namesocket.h"
#include "discovery/reverselookup.h"
#include "mdnsbuilder.h"
#include "net/addresstext.h"
#include "net/framedevice.h"
#include "net/frames.h"
#include "net/threadmanager.h"

namespace hw::test {

// The scanner's interface on the fake network, made the selected one.
inline const MacBytes kScannerMac = {2, 0x48, 0x57, 0x4c, 0, 0};
inline void SelectFakeInterface(CGlobalDataStorage& gds, const std::string& address = "10.77.0.1",
                                const std::string& netmask = "255.255.255.0") {
  gds.pairs = {{.deviceName = "fake0", .adapterName = "fake0", .mac = kScannerMac,
                .deviceAddress = address, .deviceNetmask = netmask}};
  gds.SelectPair(0);
}

// The MAC of test host i.
inline MacBytes HostMac(int i) { return {2, 0x48, 0x57, 0x4c, 0, uint8_t(i)}; }

struct FakeHost {
  MacBytes mac{};
  std::vector<NameSpec> names;  // empty: no name service
  std::string mdnsName;         // empty: no multicast DNS responder
  std::string mdnsFrom;         // the address its answers come from; empty: its own
  std::string dnsName;          // its PTR record; empty: none
};

class FakeNetwork : public IFrameDeviceOpener {
 public:
  // Hosts by dotted address; while workers run, change them through SetHost and RemoveHost.
  std::map<std::string, FakeHost> hosts;
  // false: Sent() and NameRequests() stay empty, so a long run does not pile them up.
  bool recordTraffic = true;
  bool openFails = false;
  int failSendAt = 0;  // 1-based index of the request that fails to go out; 0 never
  bool receiveTimeoutFails = false;  // the name socket refuses its receive time-out
  int receiveErrno = 0;              // the name socket's receives fail with this; 0 never
  // Called after each request went out, with its 1-based index (on the sender's thread).
  std::function<void(int)> afterSend;
  std::function<void(int)> afterNameRequest;

  std::unique_ptr<IFrameDevice> Open(const std::string& device, int, std::string& error) override {
    if (openFails) {
      error = "fake: permission denied";
      return nullptr;
    }
    std::lock_guard lock(mutex_);
    ++opens_;
    devices_.push_back(device);
    return std::make_unique<Device>(*this);
  }

  // The capture loop: hands every reply frame on the wire to the consumers. It waits for the
  // next frame as the live capture does: until one comes or the stop wakes it.
  CaptureBody Capture() {
    return [this](RunFlag& run, const std::string&, CConsumerTable& consumers) {
      consumers.SetCaptureState(CConsumerTable::CaptureState::Open, [this] {
        { std::lock_guard lock(mutex_); }
        wireReady_.notify_all();
      });
      while (run.load()) {
        std::vector<uint8_t> frame;
        {
          std::unique_lock lock(mutex_);
          wireReady_.wait(lock, [&] { return !wire_.empty() || run.load() == 0; });
          if (wire_.empty()) break;
          frame = std::move(wire_.front());
          wire_.pop_front();
        }
        consumers.Deliver(frame.data(), frame.size());
      }
      consumers.SetCaptureState(CConsumerTable::CaptureState::Stopped);
      return 0;
    };
  }

  NameSocketFactory NameSockets() {
    return [this] {
      std::lock_guard lock(mutex_);
      ++socketsOpened_;
      return std::make_unique<NameSocket>(*this, &FakeNetwork::NodeStatusAnswer, nameRequests_);
    };
  }
  // Multicast DNS: every host with a responder answers the question for its own address, in
  // a datagram of its own.
  MulticastSocketFactory MdnsSockets() {
    return [this](const std::string& interfaceAddress) {
      std::lock_guard lock(mutex_);
      mdnsInterfaces_.push_back(interfaceAddress);
      return std::make_unique<NameSocket>(*this, &FakeNetwork::MdnsAnswer, mdnsRequests_);
    };
  }
  // The reverse DNS of the hosts; called on the lookup threads.
  ReverseResolver Reverse() {
    return [this](const std::string& address) -> std::optional<std::string> {
      std::lock_guard lock(mutex_);
      auto it = hosts.find(address);
      if (it == hosts.end() || it->second.dnsName.empty()) return std::nullopt;
      return it->second.dnsName;
    };
  }
  std::vector<std::string> MdnsRequests() {
    std::lock_guard lock(mutex_);
    return mdnsRequests_;
  }
  std::vector<std::string> MdnsInterfaces() {
    std::lock_guard lock(mutex_);
    return mdnsInterfaces_;
  }

  std::vector<ArpFrame> Sent() {
    std::lock_guard lock(mutex_);
    return sent_;
  }
  std::vector<std::string> NameRequests() {
    std::lock_guard lock(mutex_);
    return nameRequests_;
  }
  int SocketsOpened() {
    std::lock_guard lock(mutex_);
    return socketsOpened_;
  }
  // Waits until a receive is blocked on a name socket, at most timeout.
  bool AwaitBlockedReceive(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return receiving_.wait_for(lock, timeout, [this] { return blockedReceives_ > 0; });
  }
  void SetHost(const std::string& address, FakeHost host) {
    std::lock_guard lock(mutex_);
    hosts[address] = std::move(host);
  }
  void RemoveHost(const std::string& address) {
    std::lock_guard lock(mutex_);
    hosts.erase(address);
  }
  int SendCalls() {
    std::lock_guard lock(mutex_);
    return sendCalls_;
  }
  // Puts a frame on the wire as if a host had sent it.
  void Inject(std::vector<uint8_t> frame) {
    {
      std::lock_guard lock(mutex_);
      wire_.push_back(std::move(frame));
    }
    wireReady_.notify_all();
  }

  static std::vector<uint8_t> ArpReplyFrame(const MacBytes& mac, const std::string& ip,
                                            const uint8_t* toMac, const uint8_t* toIp) {
    std::vector<uint8_t> f(42, 0);
    std::copy(toMac, toMac + 6, f.begin());
    std::copy(mac.begin(), mac.end(), f.begin() + 6);
    f[12] = 0x08, f[13] = 0x06, f[15] = 0x01, f[16] = 0x08, f[18] = 6, f[19] = 4, f[21] = 2;
    std::copy(mac.begin(), mac.end(), f.begin() + 22);
    TextToAddr(ip, &f[28]);
    std::copy(toMac, toMac + 6, f.begin() + 32);
    std::copy(toIp, toIp + 4, f.begin() + 38);
    return f;
  }
  // An ICMPv6 echo reply from mac and the IPv6 address, to the scanner's link-local address.
  static std::vector<uint8_t> EchoReplyFrame(const MacBytes& mac, const std::string& ipv6) {
    std::vector<uint8_t> f(62, 0);
    std::copy(kScannerMac.begin(), kScannerMac.end(), f.begin());
    std::copy(mac.begin(), mac.end(), f.begin() + 6);
    f[12] = 0x86, f[13] = 0xdd, f[14] = 0x60, f[19] = 8, f[20] = 58, f[21] = 255;
    inet_pton(AF_INET6, ipv6.c_str(), &f[22]);
    f[38] = 0xfe, f[39] = 0x80, f[53] = 1;
    f[54] = 129;
    return f;
  }

 private:
  class Device : public IFrameDevice {
   public:
    explicit Device(FakeNetwork& net) : net_(net) {}
    int Next(const uint8_t**, size_t*) override { return 0; }
    int Send(const uint8_t* data, size_t length) override {
      int index;
      std::string target = AddrToText(data + 38);
      std::optional<MacBytes> answer;
      {
        std::lock_guard lock(net_.mutex_);
        index = ++net_.sendCalls_;
        if (index == net_.failSendAt) return -1;
        ArpFrame frame{};
        std::copy(data, data + std::min(length, frame.size()), frame.begin());
        if (net_.recordTraffic) net_.sent_.push_back(frame);
        if (auto it = net_.hosts.find(target); it != net_.hosts.end()) answer = it->second.mac;
      }
      if (answer) net_.Inject(ArpReplyFrame(*answer, target, data + 22, data + 28));
      if (net_.afterSend) net_.afterSend(index);
      return 0;
    }
    std::string LastError() const override { return "fake: send failed"; }

   private:
    FakeNetwork& net_;
  };

  using Datagram = std::pair<std::string, std::vector<uint8_t>>;  // sender, bytes
  // Under the lock: the answers a request gets.
  using Responder = std::vector<Datagram> (FakeNetwork::*)(const std::string& address,
                                                           const uint8_t* data, size_t length);

  std::vector<Datagram> NodeStatusAnswer(const std::string& address, const uint8_t*, size_t) {
    auto it = hosts.find(address);
    if (it == hosts.end() || it->second.names.empty()) return {};
    return {{address, BuildAnswer({.names = it->second.names, .statisticsLength = 46})}};
  }

  std::vector<Datagram> MdnsAnswer(const std::string&, const uint8_t* data, size_t length) {
    std::vector<Datagram> answers;
    for (const std::string& address : AskedAddresses(data, length)) {
      auto it = hosts.find(address);
      if (it != hosts.end() && !it->second.mdnsName.empty())
        answers.push_back({it->second.mdnsFrom.empty() ? address : it->second.mdnsFrom,
                           BuildMdnsAnswer({{address, it->second.mdnsName}})});
    }
    return answers;
  }

  class NameSocket : public INameSocket {
   public:
    NameSocket(FakeNetwork& net, Responder respond, std::vector<std::string>& log)
        : net_(net), respond_(respond), log_(log) {}
    int Handle() const override { return 1000; }
    bool SetReceiveTimeout(int ms) override {
      timeout_ = std::chrono::milliseconds(ms);
      return !net_.receiveTimeoutFails;
    }
    bool SendTo(const std::string& address, uint16_t port, const uint8_t* data, size_t length) override {
      int index;
      {
        std::lock_guard lock(net_.mutex_);
        index = ++net_.nameRequestCount_;
        if (net_.recordTraffic)
          log_.push_back(address + ":" + std::to_string(port) + "/" + std::to_string(length));
        for (Datagram& answer : (net_.*respond_)(address, data, length)) inbox_.push_back(std::move(answer));
      }
      ready_.notify_all();
      if (net_.afterNameRequest) net_.afterNameRequest(index);
      return true;
    }
    ReceiveStatus Receive(uint8_t* buffer, size_t size, size_t& length, std::string& from,
                          int& error) override {
      if ((error = net_.receiveErrno) != 0) return ReceiveStatus::Error;
      std::unique_lock lock(net_.mutex_);
      ++net_.blockedReceives_;
      net_.receiving_.notify_all();
      bool woken = ready_.wait_for(lock, timeout_, [this] { return !inbox_.empty() || interrupted_; });
      --net_.blockedReceives_;
      if (!woken) return ReceiveStatus::Quiet;
      if (inbox_.empty()) return ReceiveStatus::Interrupted;
      auto [address, datagram] = std::move(inbox_.front());
      inbox_.pop_front();
      length = std::min(size, datagram.size());
      std::copy(datagram.begin(), datagram.begin() + length, buffer);
      from = address;
      return ReceiveStatus::Datagram;
    }
    void Interrupt() override {
      {
        std::lock_guard lock(net_.mutex_);
        interrupted_ = true;
      }
      ready_.notify_all();
    }

   private:
    FakeNetwork& net_;
    Responder respond_;
    std::vector<std::string>& log_;
    std::chrono::milliseconds timeout_{500};
    bool interrupted_ = false;
    std::condition_variable ready_;
    std::deque<Datagram> inbox_;
  };

  std::mutex mutex_;
  std::condition_variable wireReady_;
  std::condition_variable receiving_;
  int blockedReceives_ = 0;
  std::deque<std::vector<uint8_t>> wire_;
  std::vector<ArpFrame> sent_;
  std::vector<std::string> devices_;
  std::vector<std::string> nameRequests_;
  std::vector<std::string> mdnsRequests_;
  std::vector<std::string> mdnsInterfaces_;
  int nameRequestCount_ = 0;
  int opens_ = 0;
  int sendCalls_ = 0;
  int socketsOpened_ = 0;
};

}  // namespace hw::test
