#include "core/instancelock.h"

#include <QDir>
#include <QStandardPaths>

namespace hw {

CInstanceLock::CInstanceLock(const std::string& directory) {
  QString dir = directory.empty()
                    ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                    : QString::fromStdString(directory);
  if (dir.isEmpty()) dir = QDir::tempPath();
  QDir().mkpath(dir);
  lock_ = std::make_unique<QLockFile>(dir + "/Hostwarden (hwd.exe).lock");
  lock_->setStaleLockTime(0);  // only a dead owner's lock is stale, never a live one's
}

bool CInstanceLock::Acquire() { return lock_->tryLock(0); }

}  // namespace hw
