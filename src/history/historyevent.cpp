#include "history/historyevent.h"

#include <chrono>

namespace hw {
namespace {

using Kind = HistoryEvent::Kind;

constexpr std::pair<Kind, std::string_view> kNames[] = {
    {Kind::Up, "up"},
    {Kind::Down, "down"},
    {Kind::ServiceStopped, "service-stopped"},
    {Kind::ServiceAnswering, "service-answering"},
    {Kind::Moved, "moved"},
    {Kind::New, "new"},
    {Kind::WatchStarted, "watch-started"},
    {Kind::WatchStopped, "watch-stopped"},
    {Kind::ScanFinished, "scan-finished"},
    {Kind::AddressTakenOver, "address-taken-over"},
    {Kind::FlipFlop, "flip-flop"},
    {Kind::GatewayClaimed, "gateway-claimed"},
    {Kind::OwnAddressClaimed, "own-address-claimed"},
    {Kind::ManyAddresses, "many-addresses"},
};

}  // namespace

std::string_view KindName(Kind kind) {
  for (const auto& [k, name] : kNames)
    if (k == kind) return name;
  return {};
}

std::optional<Kind> KindFromName(std::string_view name) {
  for (const auto& [k, n] : kNames)
    if (n == name) return k;
  return std::nullopt;
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace hw
