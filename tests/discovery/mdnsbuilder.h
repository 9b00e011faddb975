#pragma once
// Multicast DNS answers as a responder sends them, for tests: the question echoed, then PTR
// records whose target may point back into the question (name compression).
#include <cstdint>
#include <string>
#include <vector>

namespace hw::test {

struct PtrSpec {
  std::string address;  // named by the record: "10.77.0.5" -> 5.0.77.10.in-addr.arpa
  std::string target;   // the host name, dotted
  uint32_t ttl = 120;
  uint16_t klass = 0x8001;  // IN with the cache-flush bit
};

inline void PutWord(std::vector<uint8_t>& d, uint16_t v) {
  d.push_back(uint8_t(v >> 8));
  d.push_back(uint8_t(v));
}

inline void PutName(std::vector<uint8_t>& d, const std::string& dotted) {
  size_t start = 0;
  while (start < dotted.size()) {
    size_t dot = dotted.find('.', start);
    if (dot == std::string::npos) dot = dotted.size();
    d.push_back(uint8_t(dot - start));
    d.insert(d.end(), dotted.begin() + start, dotted.begin() + dot);
    start = dot + 1;
  }
  d.push_back(0);
}

inline std::string ReverseName(const std::string& address) {
  std::string parts[4];
  size_t i = 0;
  for (char c : address) c == '.' ? void(++i) : void(parts[i] += c);
  return parts[3] + "." + parts[2] + "." + parts[1] + "." + parts[0] + ".in-addr.arpa";
}

// A response (flags 0x8400) echoing the question for the first record's address, the
// records in the answer section. The first record's owner name points at the question.
inline std::vector<uint8_t> BuildMdnsAnswer(const std::vector<PtrSpec>& records,
                                            uint16_t flags = 0x8400) {
  std::vector<uint8_t> d;
  PutWord(d, 0);
  PutWord(d, flags);
  PutWord(d, records.empty() ? 0 : 1);
  PutWord(d, uint16_t(records.size()));
  PutWord(d, 0);
  PutWord(d, 0);
  if (!records.empty()) {
    PutName(d, ReverseName(records[0].address));
    PutWord(d, 12);
    PutWord(d, 0x8001);
  }
  for (size_t r = 0; r < records.size(); ++r) {
    if (r == 0) {
      PutWord(d, 0xC00C);
    } else {
      PutName(d, ReverseName(records[r].address));
    }
    PutWord(d, 12);
    PutWord(d, records[r].klass);
    PutWord(d, uint16_t(records[r].ttl >> 16));
    PutWord(d, uint16_t(records[r].ttl));
    std::vector<uint8_t> target;
    PutName(target, records[r].target);
    PutWord(d, uint16_t(target.size()));
    d.insert(d.end(), target.begin(), target.end());
  }
  return d;
}

}  // namespace hw::test
