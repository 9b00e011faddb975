#pragma once
// The per-user single-instance lock "Hostwarden (hwd.exe)".
#include <QLockFile>
#include <memory>
#include <string>

namespace hw {

class CInstanceLock {
 public:
  // directory: where the lock lives; empty means the user's runtime directory.
  explicit CInstanceLock(const std::string& directory = {});
  // True when this process now owns the lock; false when another running instance does.
  bool Acquire();

 private:
  std::unique_ptr<QLockFile> lock_;
};

}  // namespace hw
