#include "core/datadirectory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/globaldata.h"
#include "core/privatefile.h"
#include "core/translation.h"

namespace hw {
namespace {

bool HoldsAny(const std::string& directory, const std::vector<std::string>& fileNames) {
  for (const std::string& name : fileNames)
    if (access((directory + name).c_str(), F_OK) == 0) return true;
  return false;
}

// The system's directories of programs (a package installs there): root may write them, but
// the data files must not land among the binaries.
bool IsSystemProgramDirectory(const std::string& directory) {
  QString canonical = QFileInfo(QString::fromStdString(directory)).canonicalFilePath();
  for (const char* system : {"/usr/bin", "/usr/sbin", "/usr/local/bin", "/usr/local/sbin", "/bin", "/sbin"})
    if (canonical == system) return true;
  return false;
}

}  // namespace

std::string UserDataDirectory() {
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  QDir().mkpath(base);
  std::string dir = base.toStdString() + "/hostwarden/";
  // Created private; one an earlier version made 0755 is tightened, but only when it is ours.
  ::mkdir(dir.c_str(), kPrivateDirectoryMode);
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
      (st.st_mode & 0777) != kPrivateDirectoryMode)
    ::chmod(dir.c_str(), kPrivateDirectoryMode);
  return dir;
}

std::string ChooseDataDirectory(const std::string& programDirectory) {
  if (!IsSystemProgramDirectory(programDirectory) && access(programDirectory.c_str(), W_OK) == 0)
    return programDirectory;
  return UserDataDirectory();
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
  QString text = Tr("DataDirectory",
                     "データファイルの保存先: %1\r\n  %2 に書き込めないため、ユーザーごとのデータフォルダーを使います\r\n")
                     .arg(TrArg(gds.programDirectory), TrArg(beside));
  if (!gds.settingsSourcePath.empty() && gds.settingsSourcePath != gds.iniPath)
    text += Tr("DataDirectory", "  設定は %1 から読み込みました\r\n").arg(TrArg(gds.settingsSourcePath));
  if (profileDirectory != gds.programDirectory)
    text += Tr("DataDirectory", "  プロファイルは %1 から読み込みました\r\n").arg(TrArg(beside));
  return text.toStdString();
}

}  // namespace hw
