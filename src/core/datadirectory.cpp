#include "core/datadirectory.h"

#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

namespace hw {

std::string ChooseDataDirectory(const std::string& programDirectory) {
  if (access(programDirectory.c_str(), W_OK) == 0) return programDirectory;
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  QString dir = base + "/hostwarden/";
  QDir().mkpath(dir);
  return dir.toStdString();
}

}  // namespace hw
