#pragma once
// How an operation's progress window starts a stage: its caption and the number of steps to
// come. The bar runs from 0 in steps of one.
#include <string>

namespace hw {

struct ProgressSetup {
  std::string caption;  // UTF-8
  int steps = 0;
};

}  // namespace hw
