#include "capturehelper/helperprotocol.h"

#include <cstring>

namespace hw::helper {

std::string EncodeStatus(Kind kind, int32_t status, const std::string& text) {
  std::string message(1 + sizeof status, '\0');
  message[0] = static_cast<char>(kind);
  std::memcpy(message.data() + 1, &status, sizeof status);
  return message + text;
}

bool DecodeStatus(const uint8_t* message, size_t length, int32_t& status, std::string& text) {
  if (length < 1 + sizeof status) return false;
  std::memcpy(&status, message + 1, sizeof status);
  text.assign(reinterpret_cast<const char*>(message) + 1 + sizeof status,
              length - 1 - sizeof status);
  return true;
}

}  // namespace hw::helper
