#pragma once
// Node-status answers as a NetBIOS name service sends them, for tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hw::test {

struct NameSpec {
  std::string name;  // blank-padded to 15 bytes
  uint8_t suffix = 0x00;
  bool group = false;
};

struct AnswerSpec {
  std::vector<NameSpec> names;
  uint16_t flags = 0x8400;  // response, authoritative
  uint16_t questions = 0;
  uint16_t answers = 1;
  int announced = -1;           // number-of-names byte; -1: names.size()
  size_t statisticsLength = 0;  // trailing statistics block
};

inline std::vector<uint8_t> BuildAnswer(const AnswerSpec& def) {
  std::vector<uint8_t> d(57, 0);
  d[0] = 0x00;
  d[1] = 0x01;
  d[2] = uint8_t(def.flags >> 8);
  d[3] = uint8_t(def.flags);
  d[4] = uint8_t(def.questions >> 8);
  d[5] = uint8_t(def.questions);
  d[6] = uint8_t(def.answers >> 8);
  d[7] = uint8_t(def.answers);
  d[12] = 0x20;
  d[13] = 'C';
  d[14] = 'K';
  std::memset(&d[15], 'A', 30);
  d[47] = 0x21;  // NBSTAT
  d[49] = 0x01;  // IN
  size_t rdLength = 1 + def.names.size() * 18 + def.statisticsLength;
  d[54] = uint8_t(rdLength >> 8);
  d[55] = uint8_t(rdLength);
  d[56] = uint8_t(def.announced < 0 ? def.names.size() : def.announced);
  for (const NameSpec& n : def.names) {
    uint8_t entry[18];
    std::memset(entry, ' ', 15);
    std::memcpy(entry, n.name.data(), n.name.size() < 15 ? n.name.size() : 15);
    entry[15] = n.suffix;
    entry[16] = n.group ? 0x84 : 0x04;
    entry[17] = 0x00;
    d.insert(d.end(), entry, entry + 18);
  }
  d.resize(d.size() + def.statisticsLength, 0);
  return d;
}

}  // namespace hw::test
