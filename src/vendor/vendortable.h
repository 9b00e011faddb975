#pragma once
// The makers of MAC address blocks, from the IEEE registries as Debian's ieee-data ships them
// (CSV files of 24-, 28- and 36-bit assignments). A compact prefix table: one sorted array of
// prefixes per assignment size and one pool of names; a lookup takes the longest assignment
// that holds the address, so a 36-bit block inside a 24-bit one names its own holder.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hw {

// The registries' files, in the order they are read.
inline constexpr std::array<const char*, 4> kVendorRegistryFiles = {"oui.csv", "mam.csv",
                                                                    "oui36.csv", "iab.csv"};
inline constexpr const char* kVendorRegistryDirectory = "/usr/share/ieee-data";

// The 48 bits of a MAC written as six hexadecimal pairs (':', '-' or none between them, either
// case); none for anything else.
std::optional<uint64_t> ParseMac48(std::string_view text);

// True for a locally administered (randomised or assigned by software) unicast address.
bool IsLocallyAdministered(uint64_t mac48);

class CVendorTable {
 public:
  // Reads the registry files found in directory; missing files are skipped, malformed lines
  // ignored. filesRead counts the files that could be opened.
  static CVendorTable Load(const std::string& directory);
  // Adds the records of one registry file's text; lines that are not assignments are skipped.
  void AddRegistryText(std::string_view csv);

  // The holder of the longest assignment that contains mac48; empty when none does.
  std::string_view Lookup(uint64_t mac48) const;

  size_t Size() const;        // assignments held
  size_t MemoryBytes() const;  // the arrays' and the name pool's storage
  int filesRead = 0;

 private:
  struct Entry {
    uint64_t prefix;  // the assignment's top bits, right-aligned
    uint32_t name;    // offset into names_; the name ends at the next NUL
    bool operator<(const Entry& o) const { return prefix < o.prefix; }
  };
  // One array per assignment size, longest first.
  static constexpr std::array<int, 3> kPrefixBits = {36, 28, 24};
  void Add(int bits, uint64_t prefix, std::string_view name);
  void Sort();

  std::array<std::vector<Entry>, 3> entries_;
  std::string names_;
};

}  // namespace hw
