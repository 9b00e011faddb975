#include "ui/commandtable.h"

#include <QAction>

#include "ui/commands.h"
#include "ui/uitext.h"

namespace hw::ui {

const std::vector<CommandInfo>& CommandInfos() {
  static const std::vector<CommandInfo> infos = {
      {cmd::FileNew, "新規作成(&N)", "新規ネットワークプロファイルを作成します", "新規作成", IconId::OutputWindow, false},
      {cmd::FileOpen, "開く(&O)", "既存のネットワークプロファイルを開きます", "開く", IconId::SharedFolder, false},
      {cmd::FileSave, "保存(&S)", "現在のネットワークプロファイルを保存します", "保存", IconId::NodeDetail, false},
      {cmd::FileSaveAs, "別名で保存(&A)", "現在のネットワークプロファイルを別名で保存します", "別名で保存", IconId::NodeDetail, false},
      {cmd::Export, "エクスポート(&X)...", "表示中のノード一覧をCSVまたはJSONのファイルに保存します", "エクスポート", IconId::NodeDetail, false},
      {cmd::AppExit, "終了(&E)", "アプリケーションを終了します", "終了", IconId::Exit, false},
      {cmd::ViewToolbar, "ツールバー(&T)", "ツールバーの表示/非表示を切り替えます", "ツールバー", IconId::Toolbar, true},
      {cmd::ViewStatusBar, "ステータスバー(&S)", "ステータスバーの表示/非表示を切り替えます", "ステータスバー", IconId::StatusBar, true},
      {cmd::ViewInterfaceBar, "インターフェイス選択(&I)", "ネットワークインターフェイス選択画面の表示/非表示を切り替えます", "インターフェイス選択画面", IconId::InterfaceBar, true},
      {cmd::ViewOutput, "出力ウインドウ(&O)", "出力ウインドウの表示/非表示を切り替えます", "出力ウインドウ", IconId::OutputWindow, true},
      {cmd::NodeDetail, "ノード詳細(&N)", "選択されているノードの詳細設定画面を開きます", "ノード詳細", IconId::NodeDetail, false},
      {cmd::Ping, "Ping(&P)", "選択されているノードに対しPingを実行します", "Ping", IconId::Ping, false},
      {cmd::PortScan, "ポートスキャン(&S)", "選択されているノードに対しポートスキャンを実行します", "ポートスキャン", IconId::PortScan, false},
      {cmd::Remote, "リモート接続(&R)", "選択されているノードに対しリモート接続を試みます", "リモート接続", IconId::Remote, false},
      {cmd::WakeOnLan, "WakeOnLAN(&W)", "選択されているノードに対しWakeOnLANによる起動を試みます", "WakeOnLAN", IconId::WakeOnLan, false},
      {cmd::SharedFolder, "共有フォルダを開く(&F)", "選択されているノードの共有フォルダを開きます", "共有フォルダ", IconId::SharedFolder, false},
      {cmd::DeleteNode, "削除(&D)", "選択されているノードを削除します", "削除", IconId::Delete, false},
      {cmd::Scan, "スキャン(&S)", "ローカルネットワークをスキャンし、新規ノードを検出します", "スキャン実行", IconId::Scan, false},
      {cmd::Watch, "監視モード(&W)", "監視モードの有効/無効を切り替えます", "監視モード", IconId::Watch, true},
      {cmd::ArpGuard, "ARPガード", "ARPガードの有効/無効を切り替えます", "ARPガード", IconId::Guard, true},
      {cmd::ServiceList, "TCPサービス一覧(&T)", "TCPサービス一覧を設定します(ポートスキャン及び監視対象項目にて使用)", "TCPサービス一覧", IconId::ServiceList, false},
      {cmd::Settings, "動作設定(&A)", "当アプリケーションの基本動作を設定します", "動作設定", IconId::Settings, false},
      {cmd::About, "バージョン情報(&V)", "このソフトウェアのバージョン情報を表示します", "バージョン情報", IconId::About, false},
  };
  return infos;
}

CCommandTable::CCommandTable(QObject* parent) : QObject(parent) {
  for (const CommandInfo& info : CommandInfos()) {
    auto* action = new QAction(Icon(info.icon), Qs(info.text), this);
    action->setObjectName(QStringLiteral("command%1").arg(info.id));
    action->setStatusTip(Qs(info.prompt));
    action->setToolTip(Qs(info.tooltip));
    action->setCheckable(info.checkable);
    action->setData(info.id);
    // A check button flips its own state when clicked; the handler decides the state instead.
    connect(action, &QAction::triggered, this, [this, id = info.id, action](bool) {
      if (action->isCheckable()) action->setChecked(!action->isChecked());
      if (auto it = handlers_.find(id); it != handlers_.end() && it->second) it->second();
    });
    actions_[info.id] = action;
  }
}

QAction* CCommandTable::Action(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void CCommandTable::SetHandler(int id, std::function<void()> handler) { handlers_[id] = std::move(handler); }

void CCommandTable::Run(int id) {
  if (QAction* action = Action(id); action && action->isEnabled()) action->trigger();
}

void CCommandTable::SetEnabled(int id, bool enabled) {
  if (QAction* action = Action(id)) action->setEnabled(enabled);
}

void CCommandTable::SetChecked(int id, bool checked) {
  if (QAction* action = Action(id)) action->setChecked(checked);
}

bool CCommandTable::IsEnabled(int id) const {
  QAction* action = Action(id);
  return action && action->isEnabled();
}

bool CCommandTable::IsChecked(int id) const {
  QAction* action = Action(id);
  return action && action->isChecked();
}

}  // namespace hw::ui
