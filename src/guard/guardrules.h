#pragma once
// What an ARP frame heard on the segment may mean: the alarms of the ARP guard. Pure rules over
// what was heard before; the caller tells what the profile knows of the address.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hw {

enum class GuardAlarmKind {
  AddressTakenOver,   // a known fixed address answered by a MAC other than its node's
  FlipFlop,           // an address alternating between two MACs
  GatewayClaimed,     // the default gateway's address claimed by a foreign MAC (urgent)
  OwnAddressClaimed,  // this machine's address claimed by a foreign MAC (urgent)
  ManyAddresses,      // one MAC claiming more addresses in a minute than the limit
};

struct GuardAlarm {
  GuardAlarmKind kind = GuardAlarmKind::AddressTakenOver;
  std::string address;   // the address claimed (ManyAddresses: the latest of them)
  std::string mac;       // the MAC that claimed it
  std::string otherMac;  // the node's, the one it alternates with, or the gateway's known MAC
  int addresses = 0;     // ManyAddresses: addresses the MAC claimed within the minute
  int heldBack = 0;      // like alarms of the same pair held back since the last one raised
  bool urgent = false;
  int64_t timeMs = 0;
};

// The stored and printed name of a kind ("address-taken-over", "flip-flop", "gateway-claimed",
// "own-address-claimed", "many-addresses").
std::string_view AlarmKindName(GuardAlarmKind kind);
// The alarm as the output pane and a notice's body say it (UTF-8, translated).
std::string AlarmText(const GuardAlarm& alarm);
// A notice's summary for the alarm's kind (translated).
std::string AlarmCaption(GuardAlarmKind kind);

struct GuardLimits {
  int64_t flipWindowMs = 5 * 60 * 1000;  // a return to the former MAC within this is a flip-flop
  int64_t repeatMs = 60 * 1000;          // one alarm a pair in this time
  int manyAddresses = 16;                // more addresses than this in a minute from one MAC
  int64_t manyWindowMs = 60 * 1000;
  size_t maxTracked = 16384;  // addresses and MACs remembered; beyond it the oldest are forgotten
};

// The machine's own address and MAC and the interface's default gateway (texts; empty: none).
struct GuardSelf {
  std::string address;
  std::string mac;
  std::string gateway;
};

// What the profile holds at a heard address.
struct KnownAddress {
  std::string mac;
  bool dhcp = false;
};

class CGuardRules {
 public:
  explicit CGuardRules(GuardLimits limits = {}) : limits_(limits) {}
  void SetSelf(GuardSelf self) { self_ = std::move(self); }
  // MACs the operator marked as expected (upper case, as MacToText writes them): their claims
  // on a node's address are not taken as takeovers, nor on the gateway's.
  void SetExpected(std::set<std::string> macs) { expected_ = std::move(macs); }
  void SetManyAddresses(int limit) { limits_.manyAddresses = limit; }

  // Judges one heard sender (address and MAC texts) at nowMs; node is the profile's node at
  // the address, if any. Returns the alarms to raise now (most often none).
  std::vector<GuardAlarm> Judge(const std::string& ip, const std::string& mac,
                                const std::optional<KnownAddress>& node, int64_t nowMs);
  // Addresses, MACs and raised pairs remembered, for the bound on a flood.
  size_t Tracked() const { return addresses_.size() + macs_.size() + raised_.size(); }

 private:
  struct AddressTrack {
    std::string mac;        // last heard
    std::string formerMac;  // the one before it
    int64_t changedMs = 0;  // when it changed from formerMac to mac
    int64_t heardMs = 0;
  };
  struct MacTrack {
    std::unordered_map<std::string, int64_t> addresses;  // address -> last heard
    int64_t heardMs = 0;
  };
  struct Raised {
    int64_t lastMs = 0;
    int heldBack = 0;
  };
  // Whether an alarm of this kind for the pair may be raised now (rate limit); fills heldBack.
  bool Due(GuardAlarm& alarm, int64_t nowMs);
  void Raise(std::vector<GuardAlarm>& out, GuardAlarm alarm, int64_t nowMs);
  bool FlipFlopped(AddressTrack& track, const std::string& mac, int64_t nowMs);
  int CountAddresses(MacTrack& track, const std::string& ip, int64_t nowMs);
  void Forget(int64_t nowMs);

  GuardLimits limits_;
  GuardSelf self_;
  std::set<std::string> expected_;
  std::string gatewayMac_;  // the first MAC heard for the gateway, when the profile has none
  std::unordered_map<std::string, AddressTrack> addresses_;
  std::unordered_map<std::string, MacTrack> macs_;
  std::unordered_map<std::string, Raised> raised_;  // by kind, address and MAC
};

}  // namespace hw
