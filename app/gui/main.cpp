// hostwarden: the desktop program.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "core/datadirectory.h"
#include "core/globaldata.h"
#include "core/instancelock.h"
#include "core/outputlog.h"
#include "core/result.h"
#include "core/terminationsignals.h"
#include "core/translation.h"
#include "core/version.h"
#include "model/datatree.h"
#include "model/profilefiles.h"
#include "model/profilelocation.h"
#include "net/startup.h"
#include "net/threadmanager.h"
#include "ui/appfont.h"
#include "ui/capturenotice.h"
#include "ui/mainframe.h"
#include "ui/messagebox.h"

int main(int argc, char** argv) {
  // Answered before Qt starts, so that it works without a display.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("hostwarden %s\n", hw::kVersion);
      return 0;
    }
  // First, so that a signal from now on waits for the window instead of ending the program.
  hw::CTerminationSignals endOnSignal;
  QApplication app(argc, argv);
  hw::ui::UseJapaneseFont(app);

  // The settings name the language, so they are read before the first text is shown.
  // Destroyed in reverse order: the window, then the workers, then the store and the state.
  hw::CGlobalDataStorage gds;
  const int32_t started = hw::InitialiseGlobalState(gds, QCoreApplication::applicationFilePath().toStdString());
  hw::InstallTranslations(app, hw::ReadLanguageChoice(hw::LanguageSettingsPath(gds)));

  hw::CInstanceLock instance;
  if (!instance.Acquire()) {
    hw::ui::ShowMessageBox({nullptr, hw::Tr("Main", "Hostwarden は既に起動しています。").toStdString(),
                            "Hostwarden", hw::ui::MessageIcon::Information, hw::ui::MessageButtons::Ok});
    return 0;
  }
  if (started != 0) {
    hw::ui::ShowMessageBox({nullptr, hw::ResultBoxText(), "Hostwarden ERROR!", hw::ui::MessageIcon::Warning,
                            hw::ui::MessageButtons::Ok});
    return -1;
  }
  // The frame loads the profile from where it lies (beside an installed copy, until the user
  // has one of their own) and it is written to the data directory from then on.
  hw::CDataTree tree;
  std::string profileDirectory = hw::ProfileReadDirectory(gds);
  hw::CProfileFiles files(tree, profileDirectory);
  if (std::string note = hw::DataDirectoryNote(gds, profileDirectory); !note.empty())
    hw::PostOutputText(note);  // delivered to the output view once the loop runs
  hw::CThreadManager threads;

  hw::ui::CMainFrame frame(gds, tree, files, threads);
  files.SetDirectory(gds.programDirectory);
  endOnSignal.Connect(&frame, [&frame] { frame.EndOnSignal(); });
  frame.show();
  QTimer::singleShot(0, &frame, [&frame] { hw::ui::NoticeMissingCapture(&frame); });
  return app.exec();
}
