#include "net/addresstext.h"

#include <netinet/in.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace hw {

std::string MacToText(const uint8_t* m) {
  if (!m) return {};
  char buf[18];
  std::snprintf(buf, sizeof buf, "%02X:%02X:%02X:%02X:%02X:%02X", m[0], m[1], m[2], m[3], m[4],
                m[5]);
  return buf;
}

namespace {

// One component, as the C library's strtol would read it; at most its first 9 characters.
long ParseComponent(std::string_view part, int base) {
  std::string s(part.substr(0, 9));
  return std::strtol(s.c_str(), nullptr, base);
}

void SplitInto(std::string_view text, char sep, int base, uint8_t* out, size_t outSize) {
  size_t index = 0;
  size_t start = 0;
  for (size_t i = 0; i <= text.size() && index < outSize; ++i) {
    if (i == text.size() || text[i] == sep) {
      out[index++] = static_cast<uint8_t>(ParseComponent(text.substr(start, i - start), base));
      start = i + 1;
    }
  }
}

}  // namespace

void TextToMac(std::string_view text, uint8_t* mac) { SplitInto(text, ':', 16, mac, 6); }

std::optional<std::string> CanonicalMac(std::string_view text) {
  const char separator = text.find('-') != std::string_view::npos ? '-' : ':';
  uint8_t mac[6];
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    if (i > 0 && (at >= text.size() || text[at++] != separator)) return std::nullopt;
    unsigned value = 0;
    size_t digits = 0;
    for (; digits < 2 && at < text.size() && std::isxdigit(static_cast<unsigned char>(text[at])); ++digits) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
      value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (digits == 0) return std::nullopt;
    mac[i] = static_cast<uint8_t>(value);
  }
  if (at != text.size()) return std::nullopt;
  return MacToText(mac);
}

std::string AddrToText(const uint8_t* a) {
  if (!a) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
  return buf;
}

void TextToAddr(std::string_view text, uint8_t* addr) { SplitInto(text, '.', 10, addr, 4); }

std::optional<std::string> SockaddrToText(const sockaddr* sa) {
  if (!sa || sa->sa_family != AF_INET) return std::nullopt;
  const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
  return AddrToText(reinterpret_cast<const uint8_t*>(&in->sin_addr.s_addr));
}

uint32_t AddrTextToHost(std::string_view text) {
  uint8_t b[4] = {0, 0, 0, 0};
  TextToAddr(text, b);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

std::string HostToAddrText(uint32_t host) {
  uint8_t b[4] = {uint8_t(host >> 24), uint8_t(host >> 16), uint8_t(host >> 8), uint8_t(host)};
  return AddrToText(b);
}

std::optional<Segment> SegmentOf(std::string_view address, std::string_view netmask) {
  if (address.empty() || netmask.empty()) return std::nullopt;
  uint32_t a = AddrTextToHost(address);
  uint32_t m = AddrTextToHost(netmask);
  Segment s;
  s.hostCount = ~m - 1u;
  s.base = a & m;
  s.network = HostToAddrText(s.base);
  return s;
}

std::string TimeToText(int64_t seconds) {
  if (seconds == 0) return "-";
  time_t t = static_cast<time_t>(seconds);
  tm local{};
  localtime_r(&t, &local);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return buf;
}

}  // namespace hw
