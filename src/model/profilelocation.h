#pragma once
#include <string>

namespace hw {

class CGlobalDataStorage;

// The directory to read the profile from: the data directory, or, while it holds no profile
// file, the executable's directory when that holds one (see ReadDirectory). The profile is
// always written to the data directory.
std::string ProfileReadDirectory(const CGlobalDataStorage& gds);

}  // namespace hw
