#pragma once
// Multicast DNS answers as a responder sends them, for tests: the question echoed, then PTR
// records whose target may point back into the question (name compression); and the reading
// of the questions of a query, as a responder reads them.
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

// The dotted name at offset, its pointers followed; next is where it ends in place. Empty when
// it runs past the end or jumps more often than a name has labels.
inline std::string ReadQuestionName(const uint8_t* d, size_t length, size_t at, size_t& next) {
  std::string name;
  bool jumped = false;
  for (int jumps = 0; at < length && jumps < 128;) {
    if ((d[at] & 0xC0) == 0xC0) {
      if (at + 1 >= length) return {};
      if (!jumped) next = at + 2;
      jumped = true;
      at = size_t(d[at] & 0x3F) << 8 | d[at + 1];
      ++jumps;
    } else if (d[at] == 0) {
      if (!jumped) next = at + 1;
      return name;
    } else {
      if (at + 1 + d[at] > length) return {};
      if (!name.empty()) name += '.';
      name.append(reinterpret_cast<const char*>(d + at + 1), d[at]);
      at += 1 + d[at];
    }
  }
  return {};
}

// The addresses whose reverse names a query asks for, in order; it stops at the first question
// that is not a PTR question with the unicast-response bit for a reverse name.
inline std::vector<std::string> AskedAddresses(const uint8_t* d, size_t length) {
  std::vector<std::string> asked;
  if (length < 12) return asked;
  const std::string suffix = ".in-addr.arpa";
  size_t at = 12;
  for (int q = d[4] << 8 | d[5]; q > 0; --q) {
    size_t next = 0;
    std::string name = ReadQuestionName(d, length, at, next);
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
        next + 4 > length || (d[next] << 8 | d[next + 1]) != 12 || (d[next + 2] << 8 | d[next + 3]) != 0x8001)
      return asked;
    name.resize(name.size() - suffix.size());
    // D.C.B.A back to A.B.C.D: the reverse of a reverse name.
    asked.push_back(ReverseName(name).substr(0, name.size()));
    at = next + 4;
  }
  return asked;
}

}  // namespace hw::test
