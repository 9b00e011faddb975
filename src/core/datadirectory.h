#pragma once
#include <string>

namespace hw {

// Where the settings and profile files live: the program directory when it can be written
// (a portable copy beside its files), else the per-user data directory "hostwarden/".
std::string ChooseDataDirectory(const std::string& programDirectory);

}  // namespace hw
