// hostwarden: the desktop program.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include "core/globaldata.h"
#include "core/instancelock.h"
#include "core/result.h"
#include "model/datatree.h"
#include "net/notify.h"
#include "net/startup.h"
#include "net/threadmanager.h"
#include "ui/mainframe.h"
#include "ui/messagebox.h"

namespace {

// Japanese texts read best in a Japanese face; other scripts fall back as usual.
void UseJapaneseFont(QApplication& app) {
  for (const char* family : {"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic"}) {
    if (QFontDatabase::families().contains(family)) {
      QFont font(family);
      font.setPointSize(9);
      app.setFont(font);
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  UseJapaneseFont(app);

  hw::CInstanceLock instance;
  if (!instance.Acquire()) {
    hw::ui::ShowMessageBox({nullptr, "Hostwarden は既に起動しています。", "Hostwarden",
                            hw::MessageIcon::Information, hw::MessageButtons::Ok});
    return 0;
  }

  // Destroyed in reverse order: the window, then the workers, then the store and the state.
  hw::CGlobalDataStorage gds;
  if (hw::InitialiseGlobalState(gds, QCoreApplication::applicationFilePath().toStdString()) != 0) {
    hw::ui::ShowMessageBox({nullptr, hw::ResultBoxText(), "Hostwarden ERROR!", hw::MessageIcon::Error,
                            hw::MessageButtons::Ok});
    return -1;
  }
  hw::CDataTree tree;
  tree.SetDirectory(gds.programDirectory);
  hw::CNotifyReceiver receiver;
  hw::CThreadManager threads;

  hw::ui::CMainFrame frame(gds, tree, threads, receiver);
  frame.show();
  return app.exec();
}
