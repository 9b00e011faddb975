#include "ui/pingpresenter.h"

#include "core/translation.h"
#include "operations/ping.h"
#include "ui/commands.h"
#include "ui/mainframe.h"
#include "ui/outputview.h"

namespace hw::ui {

CPingPresenter::CPingPresenter(CMainFrame& frame, CPing& ping) : frame_(frame) {
  connect(&ping, &CPing::Started, this, [this] {
    frame_.ShowOutputTab(kTabOutput);
    frame_.SetCommandEnabled(cmd::Ping, false);
    frame_.SetStatusText(Tr("PingPresenter", "Ping実行中...").toStdString());
  });
  connect(&ping, &CPing::OutputCleared, this, [this] { frame_.OutputView()->SetLogText({}); });
  connect(&ping, &CPing::OutputAppended, this,
          [this](const std::string& text) { frame_.OutputView()->AppendLog(text); });
  connect(&ping, &CPing::Finished, this, [this] {
    frame_.SetCommandEnabled(cmd::Ping, true);
    frame_.SetStatusText(frame_.WatchMode() ? Tr("PingPresenter", "監視モード実行中...").toStdString() : "Ready");
  });
}

}  // namespace hw::ui
