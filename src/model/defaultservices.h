#pragma once
// The built-in TCP services, the service list of a profile that has no service file yet.
#include <cstdint>
#include <span>

namespace hw {

struct DefaultService {
  uint32_t port;
  const char* name;         // at most 15 bytes, ASCII
  const char* description;  // at most 50 bytes, ASCII; "-" where none is known
};

// 545 rows in ascending port order, each port once.
std::span<const DefaultService> DefaultServices();

}  // namespace hw
