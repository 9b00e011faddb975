#include "discovery/mdnsmessage.h"

#include <arpa/inet.h>

#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace hw {
namespace {

constexpr size_t kHeaderLength = 12;
constexpr uint16_t kTypePtr = 12;
constexpr uint16_t kClassIn = 1;
constexpr uint16_t kUnicastResponse = 0x8000;  // top bit of a question's class
constexpr uint16_t kPointer = 0xC000;          // top bits of a compression pointer
constexpr size_t kMaxNameText = 253;
constexpr size_t kMaxLabel = 63;

uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Long(const uint8_t* p) { return uint32_t(Word(p)) << 16 | Word(p + 2); }

void PutWord(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// The labels of the name at offset; next is where the name ends at its first place (after
// the first pointer or the final zero). Every pointer must go back before the place the labels
// it ends began, so each jump lands earlier than the last and a chain cannot loop.
std::optional<std::vector<std::string>> ReadName(const uint8_t* data, size_t length, size_t offset,
                                                 size_t& next) {
  std::vector<std::string> labels;
  size_t text = 0;
  size_t at = offset;
  size_t runStart = offset;
  bool jumped = false;
  while (true) {
    if (at >= length) return std::nullopt;
    uint8_t size = data[at];
    if ((size & 0xC0) == 0xC0) {
      if (at + 1 >= length) return std::nullopt;
      size_t target = (size & 0x3F) << 8 | data[at + 1];
      if (target >= runStart) return std::nullopt;
      if (!jumped) next = at + 2;
      jumped = true;
      at = runStart = target;
      continue;
    }
    if (size & 0xC0) return std::nullopt;  // 0x40 and 0x80 are reserved
    if (size == 0) {
      if (!jumped) next = at + 1;
      return labels;
    }
    if (size > kMaxLabel || at + 1 + size > length) return std::nullopt;
    std::string label(reinterpret_cast<const char*>(data + at + 1), size);
    for (unsigned char c : label)
      if (c < 0x20 || c == 0x7F || c == '.') return std::nullopt;
    text += (labels.empty() ? 0 : 1) + size;
    if (text > kMaxNameText) return std::nullopt;
    labels.push_back(std::move(label));
    at += 1 + size;
  }
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

// "D.C.B.A.in-addr.arpa" as the dotted address A.B.C.D.
std::optional<std::string> AddressOfReverseName(const std::vector<std::string>& labels) {
  if (labels.size() != 6 || !EqualsIgnoringCase(labels[4], "in-addr") ||
      !EqualsIgnoringCase(labels[5], "arpa"))
    return std::nullopt;
  std::string address;
  for (int i = 3; i >= 0; --i) {
    const std::string& octet = labels[i];
    if (octet.empty() || octet.size() > 3 || (octet.size() > 1 && octet[0] == '0')) return std::nullopt;
    int value = 0;
    for (char c : octet) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value > 255) return std::nullopt;
    address += octet;
    if (i > 0) address += '.';
  }
  return address;
}

// The labels of the reverse name of a dotted address: D, C, B, A, "in-addr", "arpa".
std::optional<std::vector<std::string>> ReverseLabels(const std::string& address) {
  in_addr parsed{};
  if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) return std::nullopt;
  const auto* octets = reinterpret_cast<const uint8_t*>(&parsed.s_addr);
  std::vector<std::string> labels;
  for (int i = 3; i >= 0; --i) labels.push_back(std::to_string(octets[i]));
  labels.insert(labels.end(), {"in-addr", "arpa"});
  return labels;
}

// The dotted name of the labels from the one numbered from on.
std::string Join(const std::vector<std::string>& labels, size_t from = 0) {
  std::string text;
  for (size_t i = from; i < labels.size(); ++i) {
    if (i > from) text += '.';
    text += labels[i];
  }
  return text;
}

// One query message being filled with PTR questions asking for unicast answers.
class CQueryWriter {
 public:
  // False, leaving the message as it was, when the question would take it past kMdnsQueryMax
  // and it holds others already.
  bool Add(const std::vector<std::string>& labels) {
    // The first label whose ending the message already holds: the rest is a pointer.
    size_t shared = 0;
    while (shared < labels.size() && !endings_.count(Join(labels, shared))) ++shared;
    size_t length = (shared < labels.size() ? 2 : 1) + 4;
    for (size_t i = 0; i < shared; ++i) length += 1 + labels[i].size();
    if (questions_ > 0 && message_.size() + length > kMdnsQueryMax) return false;
    for (size_t i = 0; i < shared; ++i) {
      endings_.emplace(Join(labels, i), static_cast<uint16_t>(message_.size()));
      message_.push_back(static_cast<uint8_t>(labels[i].size()));
      message_.insert(message_.end(), labels[i].begin(), labels[i].end());
    }
    if (shared < labels.size())
      PutWord(message_, kPointer | endings_.at(Join(labels, shared)));
    else
      message_.push_back(0);
    PutWord(message_, kTypePtr);
    PutWord(message_, kUnicastResponse | kClassIn);
    ++questions_;
    return true;
  }

  bool Empty() const { return questions_ == 0; }

  // The message with its question count; the writer starts a new one.
  std::vector<uint8_t> Take() {
    message_[4] = static_cast<uint8_t>(questions_ >> 8);
    message_[5] = static_cast<uint8_t>(questions_);
    std::vector<uint8_t> done = std::exchange(message_, std::vector<uint8_t>(kHeaderLength, 0));
    endings_.clear();
    questions_ = 0;
    return done;
  }

 private:
  std::vector<uint8_t> message_ = std::vector<uint8_t>(kHeaderLength, 0);
  std::map<std::string, uint16_t> endings_;  // a name ending written out -> its offset
  uint16_t questions_ = 0;
};

}  // namespace

std::vector<std::vector<uint8_t>> BuildReverseQueries(const std::vector<std::string>& addresses) {
  std::vector<std::vector<uint8_t>> messages;
  CQueryWriter writer;
  for (const std::string& address : addresses) {
    std::optional<std::vector<std::string>> labels = ReverseLabels(address);
    if (!labels) continue;
    if (!writer.Add(*labels)) {
      messages.push_back(writer.Take());
      writer.Add(*labels);
    }
  }
  if (!writer.Empty()) messages.push_back(writer.Take());
  return messages;
}

std::vector<ReverseRecord> ParseReverseAnswer(const uint8_t* data, size_t length) {
  std::vector<ReverseRecord> records;
  if (!data || length < kHeaderLength) return records;
  const uint16_t flags = Word(data + 2);
  const bool response = (flags & 0x8000) != 0;
  if (!response || (flags & 0x7800) != 0 || (flags & 0x000F) != 0) return records;
  size_t at = kHeaderLength;
  for (uint16_t q = Word(data + 4); q > 0; --q) {
    size_t next = 0;
    if (!ReadName(data, length, at, next) || next + 4 > length) return records;
    at = next + 4;
  }
  const uint32_t count = uint32_t(Word(data + 6)) + Word(data + 8) + Word(data + 10);
  for (uint32_t r = 0; r < count; ++r) {
    size_t next = 0;
    std::optional<std::vector<std::string>> owner = ReadName(data, length, at, next);
    if (!owner || next + 10 > length) return records;
    const uint16_t type = Word(data + next);
    const uint16_t klass = Word(data + next + 2) & 0x7FFF;  // without the cache-flush bit
    const uint32_t ttl = Long(data + next + 4);
    const size_t dataLength = Word(data + next + 8);
    const size_t dataStart = next + 10;
    if (dataStart + dataLength > length) return records;
    at = dataStart + dataLength;
    if (type != kTypePtr || klass != kClassIn || ttl == 0) continue;
    std::optional<std::string> address = AddressOfReverseName(*owner);
    if (!address) continue;
    size_t nameEnd = 0;
    // The target is read within the record's data, pointers reaching back into the message.
    std::optional<std::vector<std::string>> target = ReadName(data, dataStart + dataLength, dataStart, nameEnd);
    if (!target || target->empty()) continue;
    records.push_back({*address, Join(*target)});
  }
  return records;
}

}  // namespace hw
