#include "model/ipv6addresses.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

#include "model/records.h"

namespace hw {

namespace {

// The longest IPv6 text inet_pton reads ("ffff:...:255.255.255.255"); longer ones are no
// address, and are refused before a copy is made.
constexpr size_t kIpv6TextMax = INET6_ADDRSTRLEN - 1;

std::optional<std::array<uint8_t, 16>> Ipv6Bytes(std::string_view text) {
  if (text.empty() || text.size() > kIpv6TextMax) return std::nullopt;
  const std::string terminated(text);
  std::array<uint8_t, 16> bytes{};
  if (inet_pton(AF_INET6, terminated.c_str(), bytes.data()) != 1) return std::nullopt;
  return bytes;
}

// 2000::/3 and fc00::/7.
bool IsGlobalOrUniqueLocal(const std::string& text) {
  std::optional<std::array<uint8_t, 16>> bytes = Ipv6Bytes(text);
  if (!bytes) return false;
  const uint8_t first = (*bytes)[0];
  return (first & 0xE0) == 0x20 || (first & 0xFE) == 0xFC;
}

}  // namespace

std::optional<std::string> CanonicalIpv6(std::string_view text) {
  std::optional<std::array<uint8_t, 16>> bytes = Ipv6Bytes(text);
  if (!bytes) return std::nullopt;
  char out[INET6_ADDRSTRLEN];
  inet_ntop(AF_INET6, bytes->data(), out, sizeof out);
  return std::string(out);
}

bool IsLinkLocalIpv6(std::string_view text) {
  std::optional<std::array<uint8_t, 16>> bytes = Ipv6Bytes(text);
  return bytes && (*bytes)[0] == 0xFE && ((*bytes)[1] & 0xC0) == 0x80;
}

const std::string* PreferredIpv6(const std::vector<std::string>& addresses) {
  if (addresses.empty()) return nullptr;
  auto global = std::find_if(addresses.begin(), addresses.end(), IsGlobalOrUniqueLocal);
  if (global != addresses.end()) return &*global;
  auto linkLocal = std::find_if(addresses.begin(), addresses.end(),
                                [](const std::string& a) { return IsLinkLocalIpv6(a); });
  return linkLocal != addresses.end() ? &*linkLocal : &addresses.front();
}

std::string Ipv6CellText(const std::vector<std::string>& addresses) {
  const std::string* shown = PreferredIpv6(addresses);
  if (!shown) return {};
  return addresses.size() == 1 ? *shown : *shown + " (+" + std::to_string(addresses.size() - 1) + ")";
}

std::string Ipv6SortKey(const std::vector<std::string>& addresses) {
  const std::string* shown = PreferredIpv6(addresses);
  std::optional<std::array<uint8_t, 16>> bytes = shown ? Ipv6Bytes(*shown) : std::nullopt;
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::string JoinIpv6(const std::vector<std::string>& addresses) {
  std::string list;
  for (const std::string& a : addresses) list += (list.empty() ? "" : " ") + a;
  return list;
}

std::vector<std::string> SplitIpv6(std::string_view list) {
  std::vector<std::string> addresses;
  size_t at = 0;
  while (at < list.size() && addresses.size() < kMaxIpv6Addresses) {
    const size_t end = std::min(list.find(' ', at), list.size());
    std::optional<std::string> address = CanonicalIpv6(list.substr(at, end - at));
    if (address && std::find(addresses.begin(), addresses.end(), *address) == addresses.end())
      addresses.push_back(std::move(*address));
    at = end + 1;
  }
  return addresses;
}

std::string NodeCommandAddress(const CItemNode& node) {
  if (!node.ipAddress.empty()) return node.ipAddress;
  const std::string* v6 = PreferredIpv6(node.ipv6Addresses);
  return v6 ? *v6 : std::string();
}

}  // namespace hw
