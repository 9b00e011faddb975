#include "ui/capturenotice.h"

#include "core/translation.h"
#include "net/capability.h"
#include "ui/messagebox.h"

namespace hw::ui {

bool NoticeMissingCapture(QWidget* parent) {
  if (CanCaptureFrames()) return false;
  ShowMessageBox({parent,
                  Tr("CaptureNotice",
                     "キャプチャ用の補助プログラム hostwarden-capture に権限 CAP_NET_RAW がないため、"
                     "スキャンと監視はできません。\n"
                     "次のコマンドで権限を与えてから起動し直してください:\n\n"
                     "%1"
                     "\n\nインターフェースの一覧、プロファイルと各ダイアログはこのまま使えます。")
                      .arg(QString::fromStdString(GrantCaptureCommand()))
                      .toStdString(),
                  "Hostwarden", MessageIcon::Warning, MessageButtons::Ok});
  return true;
}

}  // namespace hw::ui
