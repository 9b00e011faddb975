#include "core/datadirectory.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <unistd.h>

#include "core/globaldata.h"

namespace hw {
namespace {

// An executable's directory and a separate data directory, as an installed copy has them.
class DataDirectoryTest : public ::testing::Test {
 protected:
  void Touch(const std::string& path, const std::string& body = "") { std::ofstream(path) << body; }
  QTemporaryDir exeTemp, dataTemp;
  std::string exe = exeTemp.path().toStdString() + "/";
  std::string data = dataTemp.path().toStdString() + "/";
};

TEST_F(DataDirectoryTest, ReadsBesideTheProgramOnlyUntilTheDataDirectoryHoldsAFile) {
  const std::vector<std::string> names = {"a.hwd", "b.hwd"};
  struct Case {
    const char* what;
    std::vector<std::string> files;  // relative to exe/ or data/
    bool fromExe;
  } cases[] = {
      {"nothing anywhere", {}, false},
      {"only beside the program", {"exe/b.hwd"}, true},
      {"in both places", {"exe/a.hwd", "data/b.hwd"}, false},
      {"only in the data directory", {"data/a.hwd"}, false},
      {"an unrelated file beside the program", {"exe/c.hwd"}, false},
  };
  for (const Case& c : cases) {
    QTemporaryDir e, d;
    std::string exeDir = e.path().toStdString() + "/", dataDir = d.path().toStdString() + "/";
    for (const std::string& f : c.files)
      Touch((f.rfind("exe/", 0) == 0 ? exeDir : dataDir) + f.substr(f.find('/') + 1));
    EXPECT_EQ(ReadDirectory(dataDir, exeDir, names), c.fromExe ? exeDir : dataDir) << c.what;
  }
}

TEST_F(DataDirectoryTest, SettingsAreReadBesideTheProgramAndWrittenToTheDataDirectory) {
  Touch(exe + "probe.ini", "[COMM]\nARP_DELAY=77\n");
  CGlobalDataStorage gds;
  gds.SetPaths(exe + "probe", data);
  gds.LoadSettings();
  EXPECT_EQ(gds.GetSettings().arpDelay, 77);
  EXPECT_EQ(gds.settingsSourcePath, exe + "probe.ini");
  ASSERT_EQ(gds.SaveSettings(), 0);
  EXPECT_EQ(gds.iniPath, data + "probe.ini");

  Touch(exe + "probe.ini", "[COMM]\nARP_DELAY=99\n");  // the data directory's copy wins now
  gds.LoadSettings();
  EXPECT_EQ(gds.GetSettings().arpDelay, 77);
  EXPECT_EQ(gds.settingsSourcePath, data + "probe.ini");
}

TEST_F(DataDirectoryTest, NoteNamesTheDataDirectoryAndWhatWasReadBesideTheProgram) {
  Touch(exe + "probe.ini");
  CGlobalDataStorage gds;
  gds.SetPaths(exe + "probe", data);
  gds.LoadSettings();
  EXPECT_EQ(DataDirectoryNote(gds, exe),
            "データファイルの保存先: " + data + "\r\n  " + exe +
                " に書き込めないため、ユーザーごとのデータフォルダーを使います\r\n"
                "  設定は " + exe + "probe.ini から読み込みました\r\n"
                "  プロファイルは " + exe + " から読み込みました\r\n");
  Touch(data + "probe.ini");
  gds.LoadSettings();
  EXPECT_EQ(DataDirectoryNote(gds, data),
            "データファイルの保存先: " + data + "\r\n  " + exe +
                " に書き込めないため、ユーザーごとのデータフォルダーを使います\r\n");
}

TEST_F(DataDirectoryTest, NoNoteWhileTheFilesLiveBesideTheProgram) {
  CGlobalDataStorage gds;
  gds.SetPaths(exe + "probe");
  gds.LoadSettings();
  EXPECT_EQ(DataDirectoryNote(gds, gds.programDirectory), "");
  EXPECT_EQ(ChooseDataDirectory(exe), exe);  // writable: stays
}

// A package puts the programs in /usr/bin, which root can write: the files still go to the
// per-user directory rather than among the system's binaries.
TEST_F(DataDirectoryTest, SystemProgramDirectoriesAreNeverWritten) {
  QByteArray former = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", dataTemp.path().toUtf8());
  for (const char* system : {"/usr/bin/", "/usr/local/bin/", "/usr/sbin/", "/bin/", "/usr/bin"})
    EXPECT_EQ(ChooseDataDirectory(system), data + "hostwarden/") << system;
  EXPECT_EQ(ChooseDataDirectory("/usr/"), access("/usr/", W_OK) == 0 ? "/usr/" : data + "hostwarden/");
  if (former.isNull()) qunsetenv("XDG_DATA_HOME"); else qputenv("XDG_DATA_HOME", former);
}

}  // namespace
}  // namespace hw
