#pragma once
// The user's inventory, settings and history are theirs alone: every file the program writes
// in its data directory is readable and writable by its owner only, whatever the umask.
#include <sys/types.h>

#include <string>

namespace hw {

inline constexpr mode_t kPrivateFileMode = 0600;
inline constexpr mode_t kPrivateDirectoryMode = 0700;

// Sets the file to kPrivateFileMode, creating it empty when it is missing and createMissing
// is set (so that what is written into it later never has a wider mode). A missing file that
// is not to be created is left missing. False when the mode could not be set.
bool MakeFilePrivate(const std::string& path, bool createMissing);

}  // namespace hw
