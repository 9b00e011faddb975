#include "vendor/vendortable.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace hw {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one CSV field at pos (RFC 4180 quoting, quoted fields may span lines) and moves pos
// past the separator after it; atEnd tells whether the record ended there.
std::string NextField(std::string_view text, size_t& pos, bool& atEnd) {
  std::string field;
  bool quoted = pos < text.size() && text[pos] == '"';
  if (quoted) ++pos;
  while (pos < text.size()) {
    char c = text[pos++];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (pos < text.size() && text[pos] == '"') {
        field += '"';
        ++pos;
      } else {
        quoted = false;
      }
    } else if (c == ',') {
      atEnd = false;
      return field;
    } else if (c == '\n') {
      atEnd = true;
      return field;
    } else if (c != '\r') {
      field += c;
    }
  }
  atEnd = true;
  return field;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::optional<uint64_t> ParseMac48(std::string_view text) {
  uint64_t value = 0;
  int digits = 0;
  char separator = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int d = HexDigit(text[i]);
    if (d >= 0) {
      if (++digits > 12) return std::nullopt;
      value = value << 4 | static_cast<uint64_t>(d);
      continue;
    }
    // A separator only between pairs, and the same one throughout.
    if ((text[i] != ':' && text[i] != '-') || digits % 2 || digits == 0 || digits == 12 ||
        (separator && separator != text[i]))
      return std::nullopt;
    separator = text[i];
    if (i + 1 < text.size() && HexDigit(text[i + 1]) < 0) return std::nullopt;
  }
  if (digits != 12) return std::nullopt;
  return value;
}

bool IsLocallyAdministered(uint64_t mac48) { return (mac48 >> 40) & 0x02; }

CVendorTable CVendorTable::Load(const std::string& directory) {
  CVendorTable table;
  for (const char* file : kVendorRegistryFiles) {
    std::ifstream in(directory + "/" + file, std::ios::binary);
    if (!in) continue;
    ++table.filesRead;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    table.AddRegistryText(text);
  }
  return table;
}

void CVendorTable::AddRegistryText(std::string_view csv) {
  std::unordered_map<std::string, uint32_t> known;
  for (size_t pos = 0; pos < csv.size();) {
    bool atEnd = false;
    std::vector<std::string> fields;
    do fields.push_back(NextField(csv, pos, atEnd));
    while (!atEnd);
    if (fields.size() < 3) continue;
    std::string_view assignment = Trimmed(fields[1]);
    int bits = static_cast<int>(assignment.size()) * 4;
    if (std::find(kPrefixBits.begin(), kPrefixBits.end(), bits) == kPrefixBits.end()) continue;
    uint64_t prefix = 0;
    bool hex = true;
    for (char c : assignment) {
      int d = HexDigit(c);
      hex = hex && d >= 0;
      prefix = prefix << 4 | static_cast<uint64_t>(d < 0 ? 0 : d);
    }
    // Control bytes (a cut file's open quote takes in line breaks) would break a view's row.
    std::replace_if(fields[2].begin(), fields[2].end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
    std::string_view name = Trimmed(fields[2]);
    if (!hex || name.empty()) continue;  // the header line, or a record without a holder
    auto [it, added] = known.try_emplace(std::string(name), static_cast<uint32_t>(names_.size()));
    if (added) {
      names_ += name;
      names_ += '\0';
    }
    entries_[std::find(kPrefixBits.begin(), kPrefixBits.end(), bits) - kPrefixBits.begin()]
        .push_back({prefix, it->second});
  }
  Sort();
}

void CVendorTable::Sort() {
  for (auto& list : entries_) {
    std::stable_sort(list.begin(), list.end());
    // A block listed twice keeps its first holder.
    list.erase(std::unique(list.begin(), list.end(),
                           [](const Entry& a, const Entry& b) { return a.prefix == b.prefix; }),
               list.end());
    list.shrink_to_fit();
  }
}

std::string_view CVendorTable::Lookup(uint64_t mac48) const {
  for (size_t i = 0; i < kPrefixBits.size(); ++i) {
    const Entry key{mac48 >> (48 - kPrefixBits[i]), 0};
    auto it = std::lower_bound(entries_[i].begin(), entries_[i].end(), key);
    if (it != entries_[i].end() && it->prefix == key.prefix) return names_.c_str() + it->name;
  }
  return {};
}

size_t CVendorTable::Size() const {
  size_t n = 0;
  for (const auto& list : entries_) n += list.size();
  return n;
}

size_t CVendorTable::MemoryBytes() const {
  return Size() * sizeof(Entry) + names_.capacity();
}

}  // namespace hw
