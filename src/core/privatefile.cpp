#include "core/privatefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace hw {

bool MakeFilePrivate(const std::string& path, bool createMissing) {
  if (createMissing) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kPrivateFileMode);
    if (fd < 0) return false;
    bool done = ::fchmod(fd, kPrivateFileMode) == 0;
    ::close(fd);
    return done;
  }
  return ::chmod(path.c_str(), kPrivateFileMode) == 0 || errno == ENOENT;
}

}  // namespace hw
