#include "core/datadirectory.h"

#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

#include "core/globaldata.h"

namespace hw {
namespace {

bool HoldsAny(const std::string& directory, const std::vector<std::string>& fileNames) {
  for (const std::string& name : fileNames)
    if (access((directory + name).c_str(), F_OK) == 0) return true;
  return false;
}

}  // namespace

std::string ChooseDataDirectory(const std::string& programDirectory) {
  if (access(programDirectory.c_str(), W_OK) == 0) return programDirectory;
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  QString dir = base + "/hostwarden/";
  QDir().mkpath(dir);
  return dir.toStdString();
}

std::string ReadDirectory(const std::string& dataDirectory, const std::string& executableDirectory,
                          const std::vector<std::string>& fileNames) {
  if (dataDirectory == executableDirectory || HoldsAny(dataDirectory, fileNames) ||
      !HoldsAny(executableDirectory, fileNames))
    return dataDirectory;
  return executableDirectory;
}

std::string DataDirectoryNote(const CGlobalDataStorage& gds, const std::string& profileDirectory) {
  const std::string& beside = gds.executableDirectory;
  if (gds.programDirectory == beside) return {};
  std::string text = "データファイルの保存先: " + gds.programDirectory + "\r\n  " + beside +
                     " に書き込めないため、ユーザーごとのデータフォルダーを使います\r\n";
  if (!gds.settingsSourcePath.empty() && gds.settingsSourcePath != gds.iniPath)
    text += "  設定は " + gds.settingsSourcePath + " から読み込みました\r\n";
  if (profileDirectory != gds.programDirectory)
    text += "  プロファイルは " + beside + " から読み込みました\r\n";
  return text;
}

}  // namespace hw
