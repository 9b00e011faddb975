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

// Converts with iconv, replacing each unconvertible input unit with '?'.
std::string Convert(const char* to, const char* from, std::string_view in, size_t unit) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  char buf[512];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, dst - buf);
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += '?';
      size_t skip = left < unit ? left : unit;
      src += skip;
      left -= skip;
    }
  }
  iconv_close(cd);
  return out;
}

std::string MaskControls(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  return MaskControls(Convert("UTF-8", "CP932", cp932, 1));
}

std::string Utf8ToCp932(std::string_view utf8) {
  return Convert("CP932", "UTF-8", utf8, 1);
}

}  // namespace hw
