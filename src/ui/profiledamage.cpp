#include "ui/profiledamage.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/translation.h"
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
  // What the window keeps of each file: when it cannot be read, and when it was cut short (%1
  // the records read).
  const struct {
    std::string path;
    const char* unread;
    const char* cutShort;
    int32_t count;
  } list[] = {{files.NodeFilePath(), QT_TRANSLATE_NOOP("ProfileDamage", "ノードは読み込んでいません"),
               QT_TRANSLATE_NOOP("ProfileDamage", "切れる前のノード %1 件を読み込みました"), files.lastLoad.nodes},
              {files.SegmentFilePath(), QT_TRANSLATE_NOOP("ProfileDamage", "セグメントは読み込んでいません"),
               QT_TRANSLATE_NOOP("ProfileDamage", "切れる前のセグメント %1 件を読み込みました"),
               files.lastLoad.segments},
              // An unreadable service file is replaced by the default services, as a missing one is.
              {files.ServiceFilePath(), QT_TRANSLATE_NOOP("ProfileDamage", "既定のサービス %1 件を使います"),
               QT_TRANSLATE_NOOP("ProfileDamage", "切れる前のサービス %1 件を読み込みました"),
               files.lastLoad.services}};
  std::vector<DamagedFile> damaged;
  for (const auto& f : list) {
    // Qt warns of an arg() without a place for it.
    auto kept = [&f](const char* text) {
      const QString translated = Tr("ProfileDamage", text);
      return (translated.contains(QLatin1String("%1")) ? translated.arg(f.count) : translated).toStdString();
    };
    if (std::string reason = UnreadableReason(f.path); !reason.empty())
      damaged.push_back({f.path, reason, kept(f.unread)});
    else if (std::find(cut.begin(), cut.end(), f.path) != cut.end())
      damaged.push_back({f.path, {}, kept(f.cutShort)});
  }
  return damaged;
}

std::string DamageLogText(const std::vector<DamagedFile>& files) {
  std::string text;
  for (const DamagedFile& f : files) {
    const QString path = QString::fromStdString(f.path);
    const QString kept = QString::fromStdString(f.kept);
    const QString line =
        f.unreadable.empty()
            ? Tr("ProfileDamage", "ネットワークプロファイル %1 は途中で切れています。%2。").arg(path, kept)
            : Tr("ProfileDamage", "ネットワークプロファイル %1 を読み込めません (%2)。%3。")
                  .arg(path, QString::fromStdString(f.unreadable), kept);
    text += line.toStdString() + "\n";
  }
  return text;
}

std::string DamageSaveWarning(const std::vector<DamagedFile>& files) {
  std::string text =
      Tr("ProfileDamage", "注意: 次のファイルは壊れていたため、保存すると読み込めた内容だけで上書きされます。")
          .toStdString();
  for (const DamagedFile& f : files) text += "\r\n  " + f.path;
  return text;
}

}  // namespace hw::ui
