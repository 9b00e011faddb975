#include "ui/commandtable.h"

#include <QAction>

#include "ui/commands.h"
#include "ui/uitext.h"

namespace hw::ui {

const std::vector<CommandInfo>& CommandInfos() {
  static const std::vector<CommandInfo> infos = {
      {cmd::FileNew, QT_TRANSLATE_NOOP("CommandTable", "新規作成(&N)"),
       QT_TRANSLATE_NOOP("CommandTable", "新規ネットワークプロファイルを作成します"),
       QT_TRANSLATE_NOOP("CommandTable", "新規作成"), IconId::OutputWindow, false},
      {cmd::FileOpen, QT_TRANSLATE_NOOP("CommandTable", "開く(&O)"),
       QT_TRANSLATE_NOOP("CommandTable", "既存のネットワークプロファイルを開きます"),
       QT_TRANSLATE_NOOP("CommandTable", "開く"), IconId::SharedFolder, false},
      {cmd::FileSave, QT_TRANSLATE_NOOP("CommandTable", "保存(&S)"),
       QT_TRANSLATE_NOOP("CommandTable", "現在のネットワークプロファイルを保存します"),
       QT_TRANSLATE_NOOP("CommandTable", "保存"), IconId::NodeDetail, false},
      {cmd::FileSaveAs, QT_TRANSLATE_NOOP("CommandTable", "別名で保存(&A)"),
       QT_TRANSLATE_NOOP("CommandTable", "現在のネットワークプロファイルを別名で保存します"),
       QT_TRANSLATE_NOOP("CommandTable", "別名で保存"), IconId::NodeDetail, false},
      {cmd::Export, QT_TRANSLATE_NOOP("CommandTable", "エクスポート(&X)..."),
       QT_TRANSLATE_NOOP("CommandTable", "表示中のノード一覧をCSVまたはJSONのファイルに保存します"),
       QT_TRANSLATE_NOOP("CommandTable", "エクスポート"), IconId::NodeDetail, false},
      {cmd::AppExit, QT_TRANSLATE_NOOP("CommandTable", "終了(&E)"),
       QT_TRANSLATE_NOOP("CommandTable", "アプリケーションを終了します"),
       QT_TRANSLATE_NOOP("CommandTable", "終了"), IconId::Exit, false},
      {cmd::ViewToolbar, QT_TRANSLATE_NOOP("CommandTable", "ツールバー(&T)"),
       QT_TRANSLATE_NOOP("CommandTable", "ツールバーの表示/非表示を切り替えます"),
       QT_TRANSLATE_NOOP("CommandTable", "ツールバー"), IconId::Toolbar, true},
      {cmd::ViewStatusBar, QT_TRANSLATE_NOOP("CommandTable", "ステータスバー(&S)"),
       QT_TRANSLATE_NOOP("CommandTable", "ステータスバーの表示/非表示を切り替えます"),
       QT_TRANSLATE_NOOP("CommandTable", "ステータスバー"), IconId::StatusBar, true},
      {cmd::ViewInterfaceBar, QT_TRANSLATE_NOOP("CommandTable", "インターフェイス選択(&I)"),
       QT_TRANSLATE_NOOP("CommandTable", "ネットワークインターフェイス選択画面の表示/非表示を切り替えます"),
       QT_TRANSLATE_NOOP("CommandTable", "インターフェイス選択画面"), IconId::InterfaceBar, true},
      {cmd::ViewOutput, QT_TRANSLATE_NOOP("CommandTable", "出力ウインドウ(&O)"),
       QT_TRANSLATE_NOOP("CommandTable", "出力ウインドウの表示/非表示を切り替えます"),
       QT_TRANSLATE_NOOP("CommandTable", "出力ウインドウ"), IconId::OutputWindow, true},
      {cmd::NodeDetail, QT_TRANSLATE_NOOP("CommandTable", "ノード詳細(&N)"),
       QT_TRANSLATE_NOOP("CommandTable", "選択されているノードの詳細設定画面を開きます"),
       QT_TRANSLATE_NOOP("CommandTable", "ノード詳細"), IconId::NodeDetail, false},
      {cmd::Ping, QT_TRANSLATE_NOOP("CommandTable", "Ping(&P)"),
       QT_TRANSLATE_NOOP("CommandTable", "選択されているノードに対しPingを実行します"),
       QT_TRANSLATE_NOOP("CommandTable", "Ping"), IconId::Ping, false},
      {cmd::PortScan, QT_TRANSLATE_NOOP("CommandTable", "ポートスキャン(&S)"),
       QT_TRANSLATE_NOOP("CommandTable", "選択されているノードに対しポートスキャンを実行します"),
       QT_TRANSLATE_NOOP("CommandTable", "ポートスキャン"), IconId::PortScan, false},
      {cmd::Remote, QT_TRANSLATE_NOOP("CommandTable", "リモート接続(&R)"),
       QT_TRANSLATE_NOOP("CommandTable", "選択されているノードに対しリモート接続を試みます"),
       QT_TRANSLATE_NOOP("CommandTable", "リモート接続"), IconId::Remote, false},
      {cmd::WakeOnLan, QT_TRANSLATE_NOOP("CommandTable", "WakeOnLAN(&W)"),
       QT_TRANSLATE_NOOP("CommandTable", "選択されているノードに対しWakeOnLANによる起動を試みます"),
       QT_TRANSLATE_NOOP("CommandTable", "WakeOnLAN"), IconId::WakeOnLan, false},
      {cmd::SharedFolder, QT_TRANSLATE_NOOP("CommandTable", "共有フォルダを開く(&F)"),
       QT_TRANSLATE_NOOP("CommandTable", "選択されているノードの共有フォルダを開きます"),
       QT_TRANSLATE_NOOP("CommandTable", "共有フォルダ"), IconId::SharedFolder, false},
      {cmd::DeleteNode, QT_TRANSLATE_NOOP("CommandTable", "削除(&D)"),
       QT_TRANSLATE_NOOP("CommandTable", "選択されているノードを削除します"),
       QT_TRANSLATE_NOOP("CommandTable", "削除"), IconId::Delete, false},
      {cmd::Scan, QT_TRANSLATE_NOOP("CommandTable", "スキャン(&S)"),
       QT_TRANSLATE_NOOP("CommandTable", "ローカルネットワークをスキャンし、新規ノードを検出します"),
       QT_TRANSLATE_NOOP("CommandTable", "スキャン実行"), IconId::Scan, false},
      {cmd::Watch, QT_TRANSLATE_NOOP("CommandTable", "監視モード(&W)"),
       QT_TRANSLATE_NOOP("CommandTable", "監視モードの有効/無効を切り替えます"),
       QT_TRANSLATE_NOOP("CommandTable", "監視モード"), IconId::Watch, true},
      {cmd::ArpGuard, QT_TRANSLATE_NOOP("CommandTable", "ARPガード"),
       QT_TRANSLATE_NOOP("CommandTable", "ARPガードの有効/無効を切り替えます"),
       QT_TRANSLATE_NOOP("CommandTable", "ARPガード"), IconId::Guard, true},
      {cmd::ServiceList, QT_TRANSLATE_NOOP("CommandTable", "TCPサービス一覧(&T)"),
       QT_TRANSLATE_NOOP("CommandTable", "TCPサービス一覧を設定します(ポートスキャン及び監視対象項目にて使用)"),
       QT_TRANSLATE_NOOP("CommandTable", "TCPサービス一覧"), IconId::ServiceList, false},
      {cmd::Settings, QT_TRANSLATE_NOOP("CommandTable", "動作設定(&A)"),
       QT_TRANSLATE_NOOP("CommandTable", "当アプリケーションの基本動作を設定します"),
       QT_TRANSLATE_NOOP("CommandTable", "動作設定"), IconId::Settings, false},
      {cmd::About, QT_TRANSLATE_NOOP("CommandTable", "バージョン情報(&V)"),
       QT_TRANSLATE_NOOP("CommandTable", "このソフトウェアのバージョン情報を表示します"),
       QT_TRANSLATE_NOOP("CommandTable", "バージョン情報"), IconId::About, false},
  };
  return infos;
}

CCommandTable::CCommandTable(QObject* parent) : QObject(parent) {
  for (const CommandInfo& info : CommandInfos()) {
    auto* action = new QAction(Icon(info.icon), Tr("CommandTable", info.text), this);
    action->setObjectName(QStringLiteral("command%1").arg(info.id));
    action->setStatusTip(Tr("CommandTable", info.prompt));
    action->setToolTip(Tr("CommandTable", info.tooltip));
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
