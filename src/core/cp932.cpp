#include "core/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace hw {

size_t Cp932PrefixLength(std::string_view text, size_t max) {
  size_t i = 0;
  while (i < text.size() && i < max) {
    size_t width = IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + width > max || i + width > text.size()) break;
    i += width;
  }
  return i;
}

void CopyText(char* field, size_t size, std::string_view text) {
  if (size == 0) return;
  size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  size_t n = Cp932PrefixLength(text, size - 1);
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, size - n);
}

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

 private:
  bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t cd_;
};

// Both encodings keep the ASCII range byte for byte, and most cells (addresses, MACs) are
// ASCII, so those skip iconv.
bool IsAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string FromCp932(std::string_view cp932) {
  if (IsAscii(cp932)) return std::string(cp932);
  thread_local CConverter converter("UTF-8", "CP932");
  return converter.Convert(cp932);
}

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string text = FromCp932(cp932);
  for (char& c : text)
    if (IsControl(c)) c = '?';
  return text;
}

std::string Cp932ToUtf8MultiLine(std::string_view cp932) {
  std::string text = FromCp932(cp932);
  for (char& c : text)
    if (IsControl(c) && c != '\t' && c != '\n' && c != '\r') c = '?';
  return text;
}

std::string Utf8ToCp932(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  thread_local CConverter converter("CP932", "UTF-8");
  return converter.Convert(utf8);
}

std::string_view FirstNonCp932Char(std::string_view utf8) {
  for (size_t at = 0; at < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::string_view character = utf8.substr(at, length);
    // The converter writes '?' for what it cannot map, and nothing but '?' maps to '?'.
    if (lead >= 0x80 && Utf8ToCp932(character).find('?') != std::string::npos) return character;
    at += character.size();
  }
  return {};
}

}  // namespace hw
