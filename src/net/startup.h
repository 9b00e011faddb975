#pragma once
// Start-up of the global state: paths, interfaces, settings.
#include <cstdint>
#include <string>

namespace hw {

class CGlobalDataStorage;

// Sets the paths from the executable's path (files beside it, or in the per-user data
// directory when that one cannot be written), discovers the interfaces, selects the first
// pair and loads the settings, which may select another. Returns 0, with result 0 set without
// a log line, or the recorded failure code of the discovery.
int32_t InitialiseGlobalState(CGlobalDataStorage& gds, const std::string& executablePath);

}  // namespace hw
