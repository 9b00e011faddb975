#include "guard/guardrules.h"

#include <algorithm>

#include "core/translation.h"

namespace hw {

std::string_view AlarmKindName(GuardAlarmKind kind) {
  switch (kind) {
    case GuardAlarmKind::AddressTakenOver: return "address-taken-over";
    case GuardAlarmKind::FlipFlop: return "flip-flop";
    case GuardAlarmKind::GatewayClaimed: return "gateway-claimed";
    case GuardAlarmKind::OwnAddressClaimed: return "own-address-claimed";
    case GuardAlarmKind::ManyAddresses: return "many-addresses";
  }
  return "address-taken-over";
}

std::string AlarmCaption(GuardAlarmKind kind) {
  switch (kind) {
    case GuardAlarmKind::AddressTakenOver: return Tr("GuardRules", "アドレスの乗っ取り").toStdString();
    case GuardAlarmKind::FlipFlop: return Tr("GuardRules", "アドレスの競合").toStdString();
    case GuardAlarmKind::GatewayClaimed: return Tr("GuardRules", "ゲートウェイのアドレスの詐称").toStdString();
    case GuardAlarmKind::OwnAddressClaimed: return Tr("GuardRules", "自機のアドレスの詐称").toStdString();
    case GuardAlarmKind::ManyAddresses: return Tr("GuardRules", "多数のアドレスを名乗るMAC").toStdString();
  }
  return {};
}

std::string AlarmText(const GuardAlarm& a) {
  const QString address = TrArg(a.address), mac = TrArg(a.mac), otherMac = TrArg(a.otherMac);
  QString text;
  switch (a.kind) {
    case GuardAlarmKind::AddressTakenOver:
      text = Tr("GuardRules", "%1 に %2 が応答しました (ノードのMAC %3)").arg(address, mac, otherMac);
      break;
    case GuardAlarmKind::FlipFlop:
      text = Tr("GuardRules", "%1 が %2 と %3 の間で入れ替わっています").arg(address, mac, otherMac);
      break;
    case GuardAlarmKind::GatewayClaimed:
      text = Tr("GuardRules", "%1 を %2 が名乗りました (ゲートウェイのMAC %3)").arg(address, mac, otherMac);
      break;
    case GuardAlarmKind::OwnAddressClaimed:
      text = Tr("GuardRules", "%1 を %2 が名乗りました").arg(address, mac);
      break;
    case GuardAlarmKind::ManyAddresses:
      text = Tr("GuardRules", "%1 が1分間に%2個のアドレスを名乗りました (最後は %3)").arg(mac, TrArg(a.addresses), address);
      break;
  }
  if (a.heldBack > 0) text += Tr("GuardRules", " ほか%1回").arg(a.heldBack);
  return AlarmCaption(a.kind) + ": " + text.toStdString();
}

std::vector<GuardAlarm> CGuardRules::Judge(const std::string& ip, const std::string& mac,
                                           const std::optional<KnownAddress>& node, int64_t nowMs) {
  if (addresses_.size() >= limits_.maxTracked || macs_.size() >= limits_.maxTracked ||
      raised_.size() >= limits_.maxTracked)
    Forget(nowMs);
  std::vector<GuardAlarm> out;
  const bool expected = expected_.count(mac) != 0;
  auto alarm = [&](GuardAlarmKind kind, std::string other, bool urgent) {
    return GuardAlarm{.kind = kind, .address = ip, .mac = mac, .otherMac = std::move(other),
                      .urgent = urgent, .timeMs = nowMs};
  };
  if (!self_.address.empty() && ip == self_.address) {
    if (mac != self_.mac) Raise(out, alarm(GuardAlarmKind::OwnAddressClaimed, self_.mac, true), nowMs);
  } else if (!self_.gateway.empty() && ip == self_.gateway) {
    // Without a node for it, the gateway's MAC is the first one heard for its address.
    if (gatewayMac_.empty()) gatewayMac_ = node ? node->mac : mac;
    const std::string& known = node ? node->mac : gatewayMac_;
    if (mac != known && !expected) Raise(out, alarm(GuardAlarmKind::GatewayClaimed, known, true), nowMs);
  } else if (node && !node->dhcp && node->mac != mac && !expected) {
    Raise(out, alarm(GuardAlarmKind::AddressTakenOver, node->mac, false), nowMs);
  }
  AddressTrack& track = addresses_[ip];
  if (FlipFlopped(track, mac, nowMs))
    Raise(out, alarm(GuardAlarmKind::FlipFlop, track.formerMac, false), nowMs);
  const int claimed = CountAddresses(macs_[mac], ip, nowMs);
  if (claimed > limits_.manyAddresses) {
    GuardAlarm many = alarm(GuardAlarmKind::ManyAddresses, {}, false);
    many.addresses = claimed;
    Raise(out, std::move(many), nowMs);
  }
  return out;
}

bool CGuardRules::FlipFlopped(AddressTrack& track, const std::string& mac, int64_t nowMs) {
  track.heardMs = nowMs;
  if (track.mac.empty()) track.mac = mac;
  if (track.mac == mac) return false;
  // Back to the MAC the address had just before, soon after it changed: A, B, A.
  const bool back = track.formerMac == mac && nowMs - track.changedMs <= limits_.flipWindowMs;
  track.formerMac = track.mac;
  track.mac = mac;
  track.changedMs = nowMs;
  return back;
}

int CGuardRules::CountAddresses(MacTrack& track, const std::string& ip, int64_t nowMs) {
  track.heardMs = nowMs;
  track.addresses[ip] = nowMs;
  // Pruned only when over the limit, so a MAC with few addresses costs nothing more.
  if (static_cast<int>(track.addresses.size()) > limits_.manyAddresses)
    std::erase_if(track.addresses,
                  [&](const auto& entry) { return nowMs - entry.second > limits_.manyWindowMs; });
  return static_cast<int>(track.addresses.size());
}

bool CGuardRules::Due(GuardAlarm& alarm, int64_t nowMs) {
  // A flip-flop is one alarm for the address and both MACs, whichever spoke last.
  std::string key = std::string(AlarmKindName(alarm.kind)) + ' ';
  if (alarm.kind == GuardAlarmKind::ManyAddresses)
    key += alarm.mac;
  else if (alarm.kind == GuardAlarmKind::FlipFlop)
    key += alarm.address + ' ' + std::min(alarm.mac, alarm.otherMac) + ' ' + std::max(alarm.mac, alarm.otherMac);
  else
    key += alarm.address + ' ' + alarm.mac;
  auto [it, first] = raised_.try_emplace(key);
  Raised& raised = it->second;
  if (!first && nowMs - raised.lastMs < limits_.repeatMs) {
    ++raised.heldBack;
    return false;
  }
  alarm.heldBack = raised.heldBack;
  raised = {nowMs, 0};
  return true;
}

void CGuardRules::Raise(std::vector<GuardAlarm>& out, GuardAlarm alarm, int64_t nowMs) {
  if (Due(alarm, nowMs)) out.push_back(std::move(alarm));
}

void CGuardRules::Forget(int64_t nowMs) {
  std::erase_if(addresses_, [&](const auto& e) { return nowMs - e.second.heardMs > limits_.flipWindowMs; });
  std::erase_if(macs_, [&](const auto& e) { return nowMs - e.second.heardMs > limits_.manyWindowMs; });
  std::erase_if(raised_, [&](const auto& e) { return nowMs - e.second.lastMs >= limits_.repeatMs; });
  // A flood of made-up senders: start again rather than grow without bound (or prune again
  // at the next frame).
  const size_t half = limits_.maxTracked / 2;
  if (addresses_.size() > half) addresses_.clear();
  if (macs_.size() > half) macs_.clear();
  if (raised_.size() > half) raised_.clear();
}

}  // namespace hw
