#include "core/instancelock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cstdlib>

#include "core/datadirectory.h"
#include "core/privatefile.h"

namespace hw {
namespace {

// XDG_RUNTIME_DIR when it names a directory that is the user's alone; empty otherwise.
std::string UsableRuntimeDirectory() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (!runtime || runtime[0] != '/' || ::stat(runtime, &st) != 0) return {};
  bool own = S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
             (st.st_mode & 0777) == kPrivateDirectoryMode;
  return own ? std::string(runtime) : std::string();
}

}  // namespace

CInstanceLock::CInstanceLock(const std::string& directory) {
  std::string dir = directory;
  if (dir.empty()) dir = UsableRuntimeDirectory();
  if (dir.empty()) dir = UserDataDirectory();
  QDir place(QString::fromStdString(dir));
  place.mkpath(".");
  lock_ = std::make_unique<QLockFile>(place.filePath("Hostwarden (hwd.exe).lock"));
  lock_->setStaleLockTime(0);  // only a dead owner's lock is stale, never a live one's
}

bool CInstanceLock::Acquire() { return lock_->tryLock(0); }

std::string CInstanceLock::Path() const { return lock_->fileName().toStdString(); }

}  // namespace hw
