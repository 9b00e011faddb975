#include "ui/profiledamage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "model/profilefiles.h"

namespace hw::ui {
namespace {

// Why an existing file cannot be read; empty when it can (or does not exist: a new profile).
std::string UnreadableReason(const std::string& path) {
  const QString name = QString::fromStdString(path);
  if (!QFileInfo::exists(name)) return {};
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? std::string() : file.errorString().toStdString();
}

}  // namespace

std::vector<DamagedFile> DamagedProfileFiles(const CProfileFiles& files) {
  const std::vector<std::string>& cut = files.lastLoad.damagedFiles;
  const struct {
    std::string path;
    const char* noun;
    int32_t count;
  } list[] = {{files.NodeFilePath(), "ノード", files.lastLoad.nodes},
               {files.SegmentFilePath(), "セグメント", files.lastLoad.segments},
               {files.ServiceFilePath(), "サービス", files.lastLoad.services}};
  std::vector<DamagedFile> damaged;
  for (const auto& f : list) {
    const std::string count = std::to_string(f.count) + " 件";
    if (std::string reason = UnreadableReason(f.path); !reason.empty()) {
      // An unreadable service file is replaced by the default services, as a missing one is.
      damaged.push_back({f.path, reason,
                         f.path == files.ServiceFilePath() ? "既定のサービス " + count + "を使います"
                                                          : std::string(f.noun) + "は読み込んでいません"});
    } else if (std::find(cut.begin(), cut.end(), f.path) != cut.end()) {
      damaged.push_back({f.path, {}, "切れる前の" + std::string(f.noun) + " " + count + "を読み込みました"});
    }
  }
  return damaged;
}

std::string DamageLogText(const std::vector<DamagedFile>& files) {
  std::string text;
  for (const DamagedFile& f : files)
    text += "ネットワークプロファイル " + f.path +
            (f.unreadable.empty() ? " は途中で切れています。" : " を読み込めません (" + f.unreadable + ")。") +
            f.kept + "。\n";
  return text;
}

std::string DamageSaveWarning(const std::vector<DamagedFile>& files) {
  std::string text = "注意: 次のファイルは壊れていたため、保存すると読み込めた内容だけで上書きされます。";
  for (const DamagedFile& f : files) text += "\r\n  " + f.path;
  return text;
}

}  // namespace hw::ui
