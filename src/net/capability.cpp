#include "net/capability.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "net/helperdevice.h"

namespace hw {

bool CanCaptureFrames() { return HelperCanCapture(CaptureHelperPath()); }

std::string OwnExecutable() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string("<binary>");
}

std::string CaptureHelperPath() {
  // A program that runs from the build tree uses the helper built beside it; an installed one
  // only ever the helper of its own prefix.
  const std::string self = OwnExecutable();
  const std::string buildTree = HW_BUILD_TREE "/";
  if (self.compare(0, buildTree.size(), buildTree) == 0) return HW_HELPER_BUILD_PATH;
  std::filesystem::path prefix = std::filesystem::path(self).parent_path().parent_path();
  return (prefix / HW_HELPER_INSTALL_PATH).string();
}

std::string GrantCaptureCommand() { return "sudo setcap cap_net_raw+ep " + CaptureHelperPath(); }

}  // namespace hw
