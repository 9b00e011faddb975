// hostwarden: the desktop program.
#include <QApplication>

#include "core/globaldata.h"
#include "core/instancelock.h"
#include "core/result.h"
#include "model/datatree.h"
#include "net/notify.h"
#include "net/startup.h"
#include "net/threadmanager.h"
#include "ui/appfont.h"
#include "ui/apptranslation.h"
#include "ui/mainframe.h"
#include "ui/messagebox.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  hw::ui::UseJapaneseFont(app);
  hw::ui::UseJapaneseQtTexts(app);

  hw::CInstanceLock instance;
  if (!instance.Acquire()) {
    hw::ui::ShowMessageBox({nullptr, "Hostwarden は既に起動しています。", "Hostwarden",
                            hw::MessageIcon::Information, hw::MessageButtons::Ok});
    return 0;
  }

  // Destroyed in reverse order: the window, then the workers, then the store and the state.
  hw::CGlobalDataStorage gds;
  if (hw::InitialiseGlobalState(gds, QCoreApplication::applicationFilePath().toStdString()) != 0) {
    hw::ui::ShowMessageBox({nullptr, hw::ResultBoxText(), "Hostwarden ERROR!", hw::MessageIcon::Warning,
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
