#pragma once
// The built-in TCP services, the service list of a profile that has no service file yet.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/records.h"

namespace hw {

struct DefaultService {
  uint32_t port;
  const char* name;         // at most 15 bytes, ASCII
  const char* description;  // at most 50 bytes, ASCII; "-" where none is known
};

// 545 rows in ascending port order, each port once.
std::span<const DefaultService> DefaultServices();

// The rows as service records, each enabled for the port scan.
std::vector<std::unique_ptr<CItemPScan>> DefaultServiceRecords();

}  // namespace hw
