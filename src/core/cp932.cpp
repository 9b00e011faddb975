#include "core/cp932.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <memory>

namespace hw {

namespace {

// One direction of conversion, opened once per thread rather than once per text.
class CConverter {
 public:
  CConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~CConverter() {
    if (Open()) iconv_close(cd_);
  }
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  // Replaces each unconvertible input byte with '?'.
  std::string Convert(std::string_view in) {
    if (!Open()) return std::string(in);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // start from the initial state
    std::string out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[512];
    while (left > 0) {
      char* dst = buf;
      size_t room = sizeof buf;
      size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf, dst - buf);
      if (r == static_cast<size_t>(-1) && errno != E2BIG) {
        out += '?';
        ++src;
        --left;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    return out;
  }

  // The whole input as one conversion; empty when any of it does not convert.
  std::string ConvertExactly(std::string_view in) {
    if (!Open()) return {};
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    char buf[16];
    char* dst = buf;
    size_t room = sizeof buf;
    if (iconv(cd_, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left > 0) return {};
    return std::string(buf, dst - buf);
  }

 private:
  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

// Kept bytes and duplicate codes: U+F0000 + the byte or the double-byte code.
constexpr char32_t kKeptBase = 0xF0000;
constexpr char32_t kKeptLast = kKeptBase + 0xFFFF;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The code point at the start of valid UTF-8 and its length; {0, 1} for a byte that starts
// no well-formed character.
struct Decoded {
  char32_t c;
  size_t length;
};
Decoded DecodeUtf8(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > s.size()) return {0, 1};
  char32_t c = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 1};
    c = c << 6 | (byte(i) & 0x3F);
  }
  return {c, length};
}

// Only what Cp932ToText writes: a byte of 0x80 or more, or a code with its lead byte. Other
// code points of the range (typed, or from the wire) are characters like any other.
bool IsKept(char32_t c) {
  if (c < kKeptBase || c > kKeptLast) return false;
  const char32_t code = c - kKeptBase;
  return code <= 0xFF ? code >= 0x80 : code <= 0xFFFF && IsCp932LeadByte(static_cast<unsigned char>(code >> 8));
}

// Every double-byte code's character, built once from the system's converter. A code whose
// character converts back to another code (the duplicate of a preferred code) is marked.
class CDoubleByteTable {
 public:
  static constexpr char32_t kDuplicate = 0x80000000;

  CDoubleByteTable() {
    CConverter toUtf32("UTF-32LE", "CP932");
    CConverter fromUtf32("CP932", "UTF-32LE");
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::string utf32 = toUtf32.ConvertExactly(std::string_view(bytes, 2));
        if (utf32.size() != 4) continue;
        char32_t c = 0;
        for (int i = 3; i >= 0; --i) c = c << 8 | static_cast<unsigned char>(utf32[i]);
        const bool preferred = fromUtf32.ConvertExactly(utf32) == std::string_view(bytes, 2);
        table_[Index(lead, trail)] = preferred ? c : c | kDuplicate;
      }
    }
  }

  // 0 for a code that holds no character.
  char32_t At(unsigned char lead, unsigned char trail) const { return table_[Index(lead, trail)]; }

  static const CDoubleByteTable& Shared() {
    static const CDoubleByteTable table;
    return table;
  }

 private:
  static size_t Index(int lead, int trail) { return static_cast<size_t>(lead - 0x80) << 8 | trail; }
  std::array<char32_t, 0x80 * 0x100> table_{};
};

bool IsHalfWidthKatakana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// A kept byte shows as '?', a duplicate code as its character.
void AppendShownKept(std::string& out, char32_t kept) {
  const char32_t code = kept - kKeptBase;
  const char32_t c = code > 0xFF ? CDoubleByteTable::Shared().At(code >> 8, code & 0xFF) : 0;
  if (c == 0) {
    out += '?';
  } else {
    AppendUtf8(out, c & ~CDoubleByteTable::kDuplicate);
  }
}

// Kept code points start with F3 B0..BF.
bool StartsKept(std::string_view s, size_t at) {
  return static_cast<unsigned char>(s[at]) == 0xF3 && at + 1 < s.size() &&
         static_cast<unsigned char>(s[at + 1]) >= 0xB0;
}

bool NeedsNoChange(std::string_view utf8) {
  for (char c : utf8)
    if (IsControl(c) || static_cast<unsigned char>(c) == 0xF3) return false;
  return true;
}

std::string Printable(std::string_view utf8, bool keepLineControls) {
  if (NeedsNoChange(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const char c = utf8[at];
    if (IsControl(c)) {
      out += keepLineControls && (c == '\t' || c == '\n' || c == '\r') ? c : '?';
      ++at;
    } else if (StartsKept(utf8, at)) {
      const Decoded kept = DecodeUtf8(utf8.substr(at));
      if (IsKept(kept.c)) {
        AppendShownKept(out, kept.c);
      } else {
        out.append(utf8.substr(at, kept.length));
      }
      at += kept.length;
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

}  // namespace

size_t Cp932PrefixLength(std::string_view text, size_t max) {
  size_t i = 0;
  while (i < text.size() && i < max) {
    size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + width > max || i + width > text.size()) break;
    i += width;
  }
  return i;
}

std::string Cp932ToText(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size());
  for (size_t at = 0; at < cp932.size();) {
    const unsigned char b = static_cast<unsigned char>(cp932[at]);
    if (b < 0x80) {
      // Both keep ASCII byte for byte, and most texts (addresses, MACs) are ASCII.
      size_t end = at + 1;
      while (end < cp932.size() && static_cast<unsigned char>(cp932[end]) < 0x80) ++end;
      out.append(cp932.substr(at, end - at));
      at = end;
      continue;
    }
    if (IsHalfWidthKatakana(b)) {
      AppendUtf8(out, 0xFF61 + (b - 0xA1));
      ++at;
      continue;
    }
    char32_t c = 0;
    if (IsCp932LeadByte(b) && at + 1 < cp932.size()) {
      const unsigned char trail = static_cast<unsigned char>(cp932[at + 1]);
      c = CDoubleByteTable::Shared().At(b, trail);
      if (c & CDoubleByteTable::kDuplicate) c = kKeptBase + (char32_t{b} << 8 | trail);
    }
    if (c == 0) {
      // No character: the byte is kept alone, and what follows it is read afresh.
      AppendUtf8(out, kKeptBase + b);
      ++at;
      continue;
    }
    AppendUtf8(out, c);
    at += 2;
  }
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  thread_local CConverter converter("CP932", "UTF-8");
  std::string out;
  size_t plain = 0;  // start of the text not yet converted
  const auto flush = [&](size_t end) {
    std::string_view run = utf8.substr(plain, end - plain);
    bool ascii = true;
    for (char c : run) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    out += ascii ? std::string(run) : converter.Convert(run);
  };
  for (size_t at = 0; at < utf8.size();) {
    if (!StartsKept(utf8, at)) {
      ++at;
      continue;
    }
    const Decoded kept = DecodeUtf8(utf8.substr(at));
    if (IsKept(kept.c)) {
      flush(at);
      const char32_t code = kept.c - kKeptBase;
      if (code > 0xFF) out += static_cast<char>(code >> 8);
      out += static_cast<char>(code & 0xFF);
      plain = at + kept.length;
    }
    at += kept.length;
  }
  flush(utf8.size());
  return out;
}

size_t Cp932Length(std::string_view utf8) { return Utf8ToCp932(utf8).size(); }

std::string_view CutToCp932Length(std::string_view utf8, size_t max) {
  if (Cp932Length(utf8) <= max) return utf8;
  size_t bytes = 0;
  size_t at = 0;
  while (at < utf8.size()) {
    const Decoded d = DecodeUtf8(utf8.substr(at));
    const size_t width = Cp932Length(utf8.substr(at, d.length));
    if (bytes + width > max) break;
    bytes += width;
    at += d.length;
  }
  return utf8.substr(0, at);
}

std::string PrintableLine(std::string_view utf8) { return Printable(utf8, false); }

std::string PrintableLines(std::string_view utf8) { return Printable(utf8, true); }

std::string_view FirstNonCp932Char(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const Decoded d = DecodeUtf8(utf8.substr(at));
    const std::string_view character = utf8.substr(at, d.length);
    if (static_cast<unsigned char>(character[0]) >= 0x80) {
      // The converter writes '?' for what it cannot map, and nothing but '?' maps to '?'.
      thread_local CConverter converter("CP932", "UTF-8");
      if (d.c == 0 || IsKept(d.c) || converter.Convert(character).find('?') != std::string::npos)
        return character;
    }
    at += d.length;
  }
  return {};
}

}  // namespace hw
