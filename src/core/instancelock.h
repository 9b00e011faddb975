#pragma once
// The per-user single-instance lock "Hostwarden (hwd.exe)".
#include <QLockFile>
#include <memory>
#include <string>

namespace hw {

class CInstanceLock {
 public:
  // directory: where the lock lives; empty means the user's own: the runtime directory when
  // it is usable (XDG_RUNTIME_DIR, an existing 0700 directory of the user's), else the per-user
  // data directory. Never a shared one such as /tmp, where another user could hold the lock.
  explicit CInstanceLock(const std::string& directory = {});
  // True when this process now owns the lock; false when another running instance does.
  bool Acquire();
  std::string Path() const;

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace hw
