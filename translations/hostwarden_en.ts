<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>AboutDialog</name>
    <message>
        <source>バージョン情報</source>
        <translation>About Hostwarden</translation>
    </message>
    <message>
        <source>LAN のノード台帳と監視
Qt %1</source>
        <translation>LAN node inventory and monitoring
Qt %1</translation>
    </message>
</context>
<context>
    <name>CaptureNotice</name>
    <message>
        <source>キャプチャ用の補助プログラム hostwarden-capture に権限 CAP_NET_RAW がないため、スキャンと監視はできません。
次のコマンドで権限を与えてから起動し直してください:

%1

インターフェースの一覧、プロファイルと各ダイアログはこのまま使えます。</source>
        <translation>The capture helper hostwarden-capture lacks the CAP_NET_RAW capability, so scanning and watching are not possible.
Grant it with the following command, then start the program again:

%1

The interface list, the profile and all dialogs remain usable.</translation>
    </message>
</context>
<context>
    <name>CmdOperations</name>
    <message>
        <source>ポートスキャン</source>
        <translation>Port scan</translation>
    </message>
    <message>
        <source>処理を中断しました。</source>
        <translation>Aborted.</translation>
    </message>
</context>
<context>
    <name>CmdScan</name>
    <message>
        <source>スキャン結果</source>
        <translation>Scan result</translation>
    </message>
</context>
<context>
    <name>Columns</name>
    <message>
        <source>日時</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>イベント</source>
        <translation>Event</translation>
    </message>
    <message>
        <source>IPアドレス</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>MACアドレス</source>
        <translation>MAC address</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>監視項目</source>
        <translation>Watch item</translation>
    </message>
    <message>
        <source>ﾎﾟｰﾄ番号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>ベンダー</source>
        <translation>Vendor</translation>
    </message>
    <message>
        <source>ｺﾝﾋﾟｭｰﾀ名</source>
        <translation>Computer name</translation>
    </message>
    <message>
        <source>ﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ</source>
        <translation>Domain/Workgroup</translation>
    </message>
    <message>
        <source>ホスト名</source>
        <translation>Host name</translation>
    </message>
    <message>
        <source>IPv6アドレス</source>
        <translation>IPv6 address</translation>
    </message>
    <message>
        <source>ポート番号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>サービス名</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>受信データ</source>
        <translation>Received data</translation>
    </message>
    <message>
        <source>ステータス</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>最終応答時刻</source>
        <translation>Last reply</translation>
    </message>
    <message>
        <source>サービス名称</source>
        <translation>Service name</translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>新規作成(&amp;N)</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>新規ネットワークプロファイルを作成します</source>
        <translation>Creates a new network profile</translation>
    </message>
    <message>
        <source>新規作成</source>
        <translation>New</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>既存のネットワークプロファイルを開きます</source>
        <translation>Opens an existing network profile</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>現在のネットワークプロファイルを保存します</source>
        <translation>Saves the current network profile</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>別名で保存(&amp;A)</source>
        <translation>Save &amp;As</translation>
    </message>
    <message>
        <source>現在のネットワークプロファイルを別名で保存します</source>
        <translation>Saves the current network profile under a new name</translation>
    </message>
    <message>
        <source>別名で保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>エクスポート(&amp;X)...</source>
        <translation>&amp;Export...</translation>
    </message>
    <message>
        <source>表示中のノード一覧をCSVまたはJSONのファイルに保存します</source>
        <translation>Saves the listed nodes to a CSV or JSON file</translation>
    </message>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>終了(&amp;E)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>アプリケーションを終了します</source>
        <translation>Quits the application</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>ツールバー(&amp;T)</source>
        <translation>&amp;Toolbar</translation>
    </message>
    <message>
        <source>ツールバーの表示/非表示を切り替えます</source>
        <translation>Shows or hides the toolbar</translation>
    </message>
    <message>
        <source>ツールバー</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>ステータスバー(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>ステータスバーの表示/非表示を切り替えます</source>
        <translation>Shows or hides the status bar</translation>
    </message>
    <message>
        <source>ステータスバー</source>
        <translation>Status Bar</translation>
    </message>
    <message>
        <source>インターフェイス選択(&amp;I)</source>
        <translation>&amp;Interface Bar</translation>
    </message>
    <message>
        <source>ネットワークインターフェイス選択画面の表示/非表示を切り替えます</source>
        <translation>Shows or hides the network interface bar</translation>
    </message>
    <message>
        <source>インターフェイス選択画面</source>
        <translation>Interface Bar</translation>
    </message>
    <message>
        <source>出力ウインドウ(&amp;O)</source>
        <translation>&amp;Output Window</translation>
    </message>
    <message>
        <source>出力ウインドウの表示/非表示を切り替えます</source>
        <translation>Shows or hides the output window</translation>
    </message>
    <message>
        <source>出力ウインドウ</source>
        <translation>Output Window</translation>
    </message>
    <message>
        <source>ノード詳細(&amp;N)</source>
        <translation>&amp;Node Details</translation>
    </message>
    <message>
        <source>選択されているノードの詳細設定画面を開きます</source>
        <translation>Opens the details of the selected node</translation>
    </message>
    <message>
        <source>ノード詳細</source>
        <translation>Node Details</translation>
    </message>
    <message>
        <source>Ping(&amp;P)</source>
        <translation>&amp;Ping</translation>
    </message>
    <message>
        <source>選択されているノードに対しPingを実行します</source>
        <translation>Pings the selected node</translation>
    </message>
    <message>
        <source>Ping</source>
        <translation>Ping</translation>
    </message>
    <message>
        <source>ポートスキャン(&amp;S)</source>
        <translation>Port &amp;Scan</translation>
    </message>
    <message>
        <source>選択されているノードに対しポートスキャンを実行します</source>
        <translation>Scans the ports of the selected node</translation>
    </message>
    <message>
        <source>ポートスキャン</source>
        <translation>Port Scan</translation>
    </message>
    <message>
        <source>リモート接続(&amp;R)</source>
        <translation>&amp;Remote Connection</translation>
    </message>
    <message>
        <source>選択されているノードに対しリモート接続を試みます</source>
        <translation>Opens a remote connection to the selected node</translation>
    </message>
    <message>
        <source>リモート接続</source>
        <translation>Remote Connection</translation>
    </message>
    <message>
        <source>WakeOnLAN(&amp;W)</source>
        <translation>&amp;Wake on LAN</translation>
    </message>
    <message>
        <source>選択されているノードに対しWakeOnLANによる起動を試みます</source>
        <translation>Tries to wake the selected node with Wake-on-LAN</translation>
    </message>
    <message>
        <source>WakeOnLAN</source>
        <translation>Wake on LAN</translation>
    </message>
    <message>
        <source>共有フォルダを開く(&amp;F)</source>
        <translation>Open Shared &amp;Folders</translation>
    </message>
    <message>
        <source>選択されているノードの共有フォルダを開きます</source>
        <translation>Opens the shared folders of the selected node</translation>
    </message>
    <message>
        <source>共有フォルダ</source>
        <translation>Shared Folders</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>選択されているノードを削除します</source>
        <translation>Deletes the selected nodes</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>スキャン(&amp;S)</source>
        <translation>&amp;Scan</translation>
    </message>
    <message>
        <source>ローカルネットワークをスキャンし、新規ノードを検出します</source>
        <translation>Scans the local network for new nodes</translation>
    </message>
    <message>
        <source>スキャン実行</source>
        <translation>Run Scan</translation>
    </message>
    <message>
        <source>監視モード(&amp;W)</source>
        <translation>&amp;Watch Mode</translation>
    </message>
    <message>
        <source>監視モードの有効/無効を切り替えます</source>
        <translation>Turns watch mode on or off</translation>
    </message>
    <message>
        <source>監視モード</source>
        <translation>Watch Mode</translation>
    </message>
    <message>
        <source>ARPガード</source>
        <translation>ARP Guard</translation>
    </message>
    <message>
        <source>ARPガードの有効/無効を切り替えます</source>
        <translation>Turns the ARP guard on or off</translation>
    </message>
    <message>
        <source>TCPサービス一覧(&amp;T)</source>
        <translation>TCP Service &amp;List</translation>
    </message>
    <message>
        <source>TCPサービス一覧を設定します(ポートスキャン及び監視対象項目にて使用)</source>
        <translation>Edits the TCP service list (used by port scans and watch items)</translation>
    </message>
    <message>
        <source>TCPサービス一覧</source>
        <translation>TCP Service List</translation>
    </message>
    <message>
        <source>動作設定(&amp;A)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>当アプリケーションの基本動作を設定します</source>
        <translation>Sets how this application works</translation>
    </message>
    <message>
        <source>動作設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;V)</source>
        <translation>&amp;About Hostwarden</translation>
    </message>
    <message>
        <source>このソフトウェアのバージョン情報を表示します</source>
        <translation>Shows the version of this software</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>Cp932Input</name>
    <message>
        <source>%1に保存できない文字「%2」が含まれています。<byte value="xd"/>
シフトJISで表せる文字に置き換えてください。</source>
        <translation>%1 contains the character &quot;%2&quot;, which cannot be stored.<byte value="xd"/>
Replace it with a character that Shift JIS can represent.</translation>
    </message>
    <message>
        <source>入力エラー</source>
        <translation>Input error</translation>
    </message>
</context>
<context>
    <name>DataDirectory</name>
    <message>
        <source>データファイルの保存先: %1<byte value="xd"/>
  %2 に書き込めないため、ユーザーごとのデータフォルダーを使います<byte value="xd"/>
</source>
        <translation>Data files are kept in: %1<byte value="xd"/>
  %2 is not writable, so the per-user data folder is used<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>  設定は %1 から読み込みました<byte value="xd"/>
</source>
        <translation>  Settings were read from %1<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>  プロファイルは %1 から読み込みました<byte value="xd"/>
</source>
        <translation>  The profile was read from %1<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>DesktopNotifier</name>
    <message>
        <source>Hostwarden: %1 件の状態が変わりました</source>
        <translation>Hostwarden: changes of state: %1</translation>
    </message>
    <message>
        <source>応答が戻りました</source>
        <translation>Up again</translation>
    </message>
    <message>
        <source>新しいノードが応答しました (%1)</source>
        <translation>New node answered (%1)</translation>
    </message>
    <message>
        <source>応答がなくなりました</source>
        <translation>Stopped answering</translation>
    </message>
    <message>
        <source>サービス (ポート %1) の応答が戻りました</source>
        <translation>Service (port %1) answering again</translation>
    </message>
    <message>
        <source>サービス (ポート %1) が停止しました</source>
        <translation>Service (port %1) stopped</translation>
    </message>
</context>
<context>
    <name>ExternalCommand</name>
    <message>
        <source>リモート接続用コマンド<byte value="xd"/>
 &quot;%1&quot; <byte value="xd"/>
を実行することができませんでした。<byte value="xd"/>
&quot;ノード詳細&quot;画面を開き、&quot;リモート接続用コマンド&quot;の箇所を確認して下さい。</source>
        <translation>The remote access command<byte value="xd"/>
 &quot;%1&quot; <byte value="xd"/>
could not be run.<byte value="xd"/>
Open the &quot;Node details&quot; window and check &quot;Remote access command&quot;.</translation>
    </message>
    <message>
        <source>コンピュータ名が取得できていないノードに対しては実行できません。</source>
        <translation>This cannot be run on a node whose computer name is not known.</translation>
    </message>
    <message>
        <source>ファイルマネージャーを起動することができませんでした。</source>
        <translation>The file manager could not be started.</translation>
    </message>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>GuardAlarmBox</name>
    <message>
        <source>警告</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Acknowledge</translation>
    </message>
</context>
<context>
    <name>GuardPresenter</name>
    <message>
        <source>新規ノードを検出しました: %1 (%2)</source>
        <translation>New node detected: %1 (%2)</translation>
    </message>
    <message>
        <source>ARPガードを開始しました。</source>
        <translation>ARP guard started.</translation>
    </message>
    <message>
        <source>ARPガードを終了しました。</source>
        <translation>ARP guard stopped.</translation>
    </message>
    <message>
        <source>ARPガードを終了しました: インターフェイスを開けませんでした。</source>
        <translation>ARP guard stopped: the interface could not be opened.</translation>
    </message>
</context>
<context>
    <name>GuardRules</name>
    <message>
        <source>アドレスの乗っ取り</source>
        <translation>Address takeover</translation>
    </message>
    <message>
        <source>アドレスの競合</source>
        <translation>Address conflict</translation>
    </message>
    <message>
        <source>ゲートウェイのアドレスの詐称</source>
        <translation>Gateway address spoofed</translation>
    </message>
    <message>
        <source>自機のアドレスの詐称</source>
        <translation>Own address spoofed</translation>
    </message>
    <message>
        <source>多数のアドレスを名乗るMAC</source>
        <translation>MAC claiming many addresses</translation>
    </message>
    <message>
        <source>%1 に %2 が応答しました (ノードのMAC %3)</source>
        <translation>%2 answered for %1 (node&apos;s MAC %3)</translation>
    </message>
    <message>
        <source>%1 が %2 と %3 の間で入れ替わっています</source>
        <translation>%1 is flipping between %2 and %3</translation>
    </message>
    <message>
        <source>%1 を %2 が名乗りました (ゲートウェイのMAC %3)</source>
        <translation>%2 claimed %1 (gateway&apos;s MAC %3)</translation>
    </message>
    <message>
        <source>%1 を %2 が名乗りました</source>
        <translation>%2 claimed %1</translation>
    </message>
    <message>
        <source>%1 が1分間に%2個のアドレスを名乗りました (最後は %3)</source>
        <translation>%1 claimed %2 addresses in one minute (last %3)</translation>
    </message>
    <message>
        <source> ほか%1回</source>
        <translation> and %1 more</translation>
    </message>
</context>
<context>
    <name>HistoryView</name>
    <message>
        <source>応答あり</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>応答なし</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>サービス停止</source>
        <translation>Service down</translation>
    </message>
    <message>
        <source>サービス復帰</source>
        <translation>Service back</translation>
    </message>
    <message>
        <source>アドレス変更</source>
        <translation>Address changed</translation>
    </message>
    <message>
        <source>新規ノード</source>
        <translation>New node</translation>
    </message>
    <message>
        <source>監視開始</source>
        <translation>Watch started</translation>
    </message>
    <message>
        <source>監視終了</source>
        <translation>Watch stopped</translation>
    </message>
    <message>
        <source>スキャン終了</source>
        <translation>Scan finished</translation>
    </message>
    <message>
        <source>ポート %1</source>
        <translation>Port %1</translation>
    </message>
    <message>
        <source>旧アドレス %1</source>
        <translation>Previous address %1</translation>
    </message>
    <message>
        <source>新規 %1 件</source>
        <translation>%1 new</translation>
    </message>
    <message>
        <source>%1 アドレス/分</source>
        <translation>%1 addresses/min</translation>
    </message>
    <message>
        <source>ノードのMAC %1</source>
        <translation>Node&apos;s MAC %1</translation>
    </message>
    <message>
        <source>もう一方のMAC %1</source>
        <translation>Other MAC %1</translation>
    </message>
    <message>
        <source>ゲートウェイのMAC %1</source>
        <translation>Gateway&apos;s MAC %1</translation>
    </message>
    <message>
        <source>24時間</source>
        <translation>24 hours</translation>
    </message>
    <message>
        <source>7日間</source>
        <translation>7 days</translation>
    </message>
    <message>
        <source>30日間</source>
        <translation>30 days</translation>
    </message>
    <message>
        <source>この期間は監視していません</source>
        <translation>Not watched in this period</translation>
    </message>
    <message>
        <source>このノードは監視されていません (過去30日間)</source>
        <translation>This node was not watched (last 30 days)</translation>
    </message>
    <message>
        <source>稼働率</source>
        <translation>Availability</translation>
    </message>
    <message>
        <source>過去24時間</source>
        <translation>Last 24 hours</translation>
    </message>
</context>
<context>
    <name>HistoryWriter</name>
    <message>
        <source>履歴データベースを使用できないため、履歴を記録しません: %1: %2<byte value="xd"/>
</source>
        <translation>History database unusable, no history is recorded: %1: %2<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>InterfaceBar</name>
    <message>
        <source>IP/ネットマスク</source>
        <translation>IP/Netmask</translation>
    </message>
    <message>
        <source>MACアドレス</source>
        <translation>MAC address</translation>
    </message>
</context>
<context>
    <name>MacMarks</name>
    <message>
        <source>ローカル管理のMACアドレスです（スマートフォンやノートPCがネットワークごとに作るランダムなアドレス）。このノードはMACアドレスを変えることがあるため、アドレスが変わったときにMACアドレスで追跡できるとは限りません。</source>
        <translation>A locally administered MAC address (a random address that phones and laptops make for each network). This node may change its MAC address, so following it by its MAC address when its address changes may not work.</translation>
    </message>
    <message>
        <source>このMACアドレスは他のノード（%1）にもあります。アドレスが変わったノードの古い項目が残っているのかもしれません。ノード詳細ダイアログで「DHCPによるアドレス割付ノード」をオンにすると、MACアドレスで追跡して一つの項目にまとめます。</source>
        <translation>Other nodes (%1) have this MAC address too. An old entry of a node whose address changed may have been left behind. Turn on &quot;Address assigned by DHCP&quot; in the node details dialog to follow the node by its MAC address and keep it in one entry.</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Hostwarden は既に起動しています。</source>
        <translation>Hostwarden is already running.</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>ノード操作(&amp;N)</source>
        <translation>&amp;Node</translation>
    </message>
    <message>
        <source>ネットワーク操作(&amp;L)</source>
        <translation>Net&amp;work</translation>
    </message>
    <message>
        <source>設定(&amp;C)</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>設定ファイルを保存できませんでした。</source>
        <translation>Could not save the settings file.</translation>
    </message>
    <message>
        <source>表示 %1 / 全 %2 ノード</source>
        <translation>%1 of %2 nodes shown</translation>
    </message>
    <message>
        <source>絞り込み（IP、MAC、ベンダー、名前、ワークグループ、メモ）</source>
        <translation>Filter (IP, MAC, vendor, name, workgroup, memo)</translation>
    </message>
    <message>
        <source>現在開発中の機能です...</source>
        <translation>This feature is still under development...</translation>
    </message>
    <message>
        <source>監視モード実行中...</source>
        <translation>Watch mode running...</translation>
    </message>
    <message>
        <source>監視モードを終了しています...</source>
        <translation>Leaving watch mode...</translation>
    </message>
    <message>
        <source>監視モードを終了しました: インターフェイスを開けませんでした。</source>
        <translation>Watch mode stopped: the interface could not be opened.</translation>
    </message>
    <message>
        <source>設定ファイルを保存できませんでした。次回の起動時には前回保存した設定が使われます。<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation>Could not save the settings file. The next start will use the settings saved before.<byte value="xd"/>
<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>ネットワークプロファイルを保存できませんでした。終了を取りやめます。<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation>Could not save the network profile. The program stays open.<byte value="xd"/>
<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>データを保存して終了しますか？</source>
        <translation>Save the data before exiting?</translation>
    </message>
    <message>
        <source>次のファイルは壊れていたため、プロファイルを保存せずに終了します。</source>
        <translation>Exiting without saving the profile, as these files were damaged:</translation>
    </message>
    <message>
        <source>ネットワークプロファイルを保存できませんでした。</source>
        <translation>Could not save the network profile.</translation>
    </message>
</context>
<context>
    <name>MetricsEndpoint</name>
    <message>
        <source>Prometheus メトリクスを公開しています: http://%1/metrics<byte value="xd"/>
</source>
        <translation>Serving Prometheus metrics at http://%1/metrics<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>Prometheus メトリクスを公開できません (%1): %2<byte value="xd"/>
</source>
        <translation>Cannot serve Prometheus metrics (%1): %2<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>NameQuery</name>
    <message>
        <source>マルチキャストDNSのソケットを用意できません: %1</source>
        <translation>Cannot set up the multicast DNS socket: %1</translation>
    </message>
    <message>
        <source>IPv4アドレスのないインターフェース</source>
        <translation>interface without an IPv4 address</translation>
    </message>
    <message>
        <source>マルチキャストDNSの問い合わせを %1 件送信できませんでした (%2)</source>
        <translation>Multicast DNS queries not sent: %1 (%2)</translation>
    </message>
    <message>
        <source>recvfrom エラー (WSAGetLastError = %1)</source>
        <translation>recvfrom error (errno %1)</translation>
    </message>
    <message>
        <source>致命的エラー</source>
        <translation>Fatal error</translation>
    </message>
    <message>
        <source>setsockopt エラー!</source>
        <translation>setsockopt error!</translation>
    </message>
    <message>
        <source>致命的なエラー</source>
        <translation>Fatal error</translation>
    </message>
</context>
<context>
    <name>NetworkScan</name>
    <message>
        <source>処理を中断しました。</source>
        <translation>Aborted.</translation>
    </message>
    <message>
        <source>新たなノードは見つかりませんでした。</source>
        <translation>No new nodes found.</translation>
    </message>
    <message>
        <source>コンピュータ名の問い合わせ中です。終わってからスキャンしてください。</source>
        <translation>Computer names are still being queried. Scan again when that has finished.</translation>
    </message>
    <message>
        <source>%1 件の新規ノードを検出しました</source>
        <translation>New nodes found: %1</translation>
    </message>
    <message>
        <source>スキャンしています...</source>
        <translation>Scanning...</translation>
    </message>
    <message>
        <source>コンピュータ名を問い合わせ中...</source>
        <translation>Querying computer names...</translation>
    </message>
    <message>
        <source>スキャン: %1 - %2  %3 アドレス、応答 %4、新規ノード %5、取得した名前 %6<byte value="xd"/>
</source>
        <translation>Scan: %1 - %2  %3 addresses, replies %4, new nodes %5, names learnt %6<byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>NodeDetailDialog</name>
    <message>
        <source>ノード詳細</source>
        <translation>Node details</translation>
    </message>
    <message>
        <source>DHCPによるアドレス割付ノード</source>
        <translation>Address assigned by DHCP</translation>
    </message>
    <message>
        <source>ノードタイプ</source>
        <translation>Node type</translation>
    </message>
    <message>
        <source>IPアドレス</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>IPv6アドレス</source>
        <translation>IPv6 addresses</translation>
    </message>
    <message>
        <source>MACアドレス</source>
        <translation>MAC address</translation>
    </message>
    <message>
        <source>ベンダー</source>
        <translation>Vendor</translation>
    </message>
    <message>
        <source>NetBIOS名</source>
        <translation>NetBIOS name</translation>
    </message>
    <message>
        <source>ﾄﾞﾒｲﾝ/
ﾜｰｸｸﾞﾙｰﾌﾟ</source>
        <translation>Domain/
Workgroup</translation>
    </message>
    <message>
        <source>ホスト名</source>
        <translation>Host name</translation>
    </message>
    <message>
        <source>最終応答</source>
        <translation>Last reply</translation>
    </message>
    <message>
        <source>メモ</source>
        <translation>Memo</translation>
    </message>
    <message>
        <source>リモート接続用コマンド</source>
        <translation>Remote access command</translation>
    </message>
    <message>
        <source>※IPアドレスを挿入する位置へ %IP と入れて下さい。</source>
        <translation>Note: %IP is replaced by the node&apos;s IP address.</translation>
    </message>
    <message>
        <source>監視を有効にする</source>
        <translation>Enable watching</translation>
    </message>
    <message>
        <source>監視項目を追加(&amp;A)</source>
        <translation>&amp;Add watch item</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>監視項目一覧</source>
        <translation>Watch items</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
</context>
<context>
    <name>NodeExport</name>
    <message>
        <source>エクスポート</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>ファイルに書き込めませんでした: %1
%2</source>
        <translation>Could not write the file: %1
%2</translation>
    </message>
</context>
<context>
    <name>NodeListView</name>
    <message>
        <source>未確認: 監視またはスキャンでの応答をまだ確認していません</source>
        <translation>Unknown: no reply from a watch or scan has been seen yet</translation>
    </message>
    <message>
        <source>応答あり</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>応答なし: 監視で応答が途絶えました</source>
        <translation>Down: the node stopped replying to the watch</translation>
    </message>
    <message>
        <source>サービス停止: 応答はありますが、監視しているサービスが止まっています</source>
        <translation>Service stopped: the node replies, but a watched service has stopped</translation>
    </message>
    <message>
        <source>ノードの状態
✓ 応答あり&#x3000;✗ 応答なし&#x3000;! サービス停止&#x3000;? 未確認
監視モード中は監視の結果を、それ以外はスキャンで応答したノードを応答ありと示します。監視モードの開始と終了で未確認に戻ります。</source>
        <translation>Node state
✓ Up   ✗ Down   ! Service stopped   ? Unknown
In watch mode this shows the watch results; otherwise a node that replied to a scan shows as Up. Starting or leaving watch mode resets it to Unknown.</translation>
    </message>
    <message>
        <source>選択されているノードを削除します。よろしいですか？</source>
        <translation>Delete the selected nodes?</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
</context>
<context>
    <name>NodeOperations</name>
    <message>
        <source>WakeOnLAN: MACアドレス &quot;%1&quot; を読めないため送信しませんでした</source>
        <translation>WakeOnLAN: MAC address &quot;%1&quot; could not be read; nothing was sent</translation>
    </message>
    <message>
        <source>WakeOnLAN: %1 宛のマジックパケットを %2 へ送信しました</source>
        <translation>WakeOnLAN: magic packet for %1 sent to %2</translation>
    </message>
    <message>
        <source>WakeOnLAN: %1 宛のマジックパケットを %2 へ送信できませんでした</source>
        <translation>WakeOnLAN: magic packet for %1 could not be sent to %2</translation>
    </message>
</context>
<context>
    <name>NodeTreeView</name>
    <message>
        <source>全ノード一覧</source>
        <translation>All nodes</translation>
    </message>
    <message>
        <source>IPｾｸﾞﾒﾝﾄ</source>
        <translation>IP segments</translation>
    </message>
    <message>
        <source>Winﾄﾞﾒｲﾝ/ﾜｰｸｸﾞﾙｰﾌﾟ</source>
        <translation>Windows domains/workgroups</translation>
    </message>
    <message>
        <source>監視対象ノード</source>
        <translation>Watched nodes</translation>
    </message>
    <message>
        <source>サービス停止</source>
        <translation>Service stopped</translation>
    </message>
    <message>
        <source>警告</source>
        <translation>Alarms</translation>
    </message>
</context>
<context>
    <name>OutputPane</name>
    <message>
        <source>出力</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>OutputView</name>
    <message>
        <source>このノードは監視対象ではありません。</source>
        <translation>This node is not watched.</translation>
    </message>
    <message>
        <source>出力</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>新規検出ﾉｰﾄﾞ</source>
        <translation>New nodes</translation>
    </message>
    <message>
        <source>ﾎﾟｰﾄｽｷｬﾝ結果</source>
        <translation>Port scan</translation>
    </message>
    <message>
        <source>監視ｽﾃｰﾀｽ</source>
        <translation>Watch status</translation>
    </message>
    <message>
        <source>履歴</source>
        <translation>History</translation>
    </message>
    <message>
        <source>不明</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>タイムアウト</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>接続拒否</source>
        <translation>Refused</translation>
    </message>
</context>
<context>
    <name>PingPresenter</name>
    <message>
        <source>Ping実行中...</source>
        <translation>Pinging...</translation>
    </message>
    <message>
        <source>監視モード実行中...</source>
        <translation>Watch mode running...</translation>
    </message>
</context>
<context>
    <name>PortScan</name>
    <message>
        <source>このポート番号に対する情報がありません</source>
        <translation>No information on this port</translation>
    </message>
    <message>
        <source>スキャン対象がありません。</source>
        <translation>No service is marked for scanning.</translation>
    </message>
    <message>
        <source>[%1] をポートスキャン中...</source>
        <translation>Port scanning [%1]...</translation>
    </message>
</context>
<context>
    <name>PortScanPresenter</name>
    <message>
        <source>処理を中断しました。</source>
        <translation>The port scan was aborted.</translation>
    </message>
    <message>
        <source>ポートスキャン</source>
        <translation>Port Scan</translation>
    </message>
</context>
<context>
    <name>ProfileDamage</name>
    <message>
        <source>ノードは読み込んでいません</source>
        <translation>No nodes were read</translation>
    </message>
    <message>
        <source>切れる前のノード %1 件を読み込みました</source>
        <translation>Nodes read before the cut: %1</translation>
    </message>
    <message>
        <source>セグメントは読み込んでいません</source>
        <translation>No segments were read</translation>
    </message>
    <message>
        <source>切れる前のセグメント %1 件を読み込みました</source>
        <translation>Segments read before the cut: %1</translation>
    </message>
    <message>
        <source>既定のサービス %1 件を使います</source>
        <translation>Default services used: %1</translation>
    </message>
    <message>
        <source>切れる前のサービス %1 件を読み込みました</source>
        <translation>Services read before the cut: %1</translation>
    </message>
    <message>
        <source>ネットワークプロファイル %1 は途中で切れています。%2。</source>
        <translation>Network profile %1 is cut short. %2.</translation>
    </message>
    <message>
        <source>ネットワークプロファイル %1 を読み込めません (%2)。%3。</source>
        <translation>Network profile %1 cannot be read (%2). %3.</translation>
    </message>
    <message>
        <source>注意: 次のファイルは壊れていたため、保存すると読み込めた内容だけで上書きされます。</source>
        <translation>Caution: these files were damaged; saving writes over them with only what could be read.</translation>
    </message>
</context>
<context>
    <name>ProgressWindow</name>
    <message>
        <source>中断</source>
        <translation>Abort</translation>
    </message>
</context>
<context>
    <name>Records</name>
    <message>
        <source>不明なノードタイプ</source>
        <translation>Unknown node type</translation>
    </message>
    <message>
        <source>デスクトップPC</source>
        <translation>Desktop PC</translation>
    </message>
    <message>
        <source>ノートPC</source>
        <translation>Notebook PC</translation>
    </message>
    <message>
        <source>サーバー</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>プリンター</source>
        <translation>Printer</translation>
    </message>
    <message>
        <source>複合機</source>
        <translation>Multifunction printer</translation>
    </message>
    <message>
        <source>ルーター</source>
        <translation>Router</translation>
    </message>
    <message>
        <source>インテリジェントスイッチ</source>
        <translation>Managed switch</translation>
    </message>
    <message>
        <source>Webカメラ</source>
        <translation>Web camera</translation>
    </message>
</context>
<context>
    <name>ReplyRecorder</name>
    <message>
        <source>%1(%2) のIPが %3 から %4 へ変更されました！</source>
        <translation>The IP of %1(%2) changed from %3 to %4!</translation>
    </message>
</context>
<context>
    <name>Result</name>
    <message>
        <source>正常終了</source>
        <translation>Completed</translation>
    </message>
    <message>
        <source>異常終了</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>GDSが初期化されていません</source>
        <translation>The program state is not initialised</translation>
    </message>
    <message>
        <source>設定ファイルの書き込みに失敗しました</source>
        <translation>Writing the settings file failed</translation>
    </message>
    <message>
        <source>pcap_findalldevs に失敗</source>
        <translation>pcap_findalldevs failed</translation>
    </message>
    <message>
        <source>ネットワークインターフェイスに対するlibpcapデバイスが見つかりません</source>
        <translation>No libpcap device found for the network interface</translation>
    </message>
    <message>
        <source>Pingスレッドの起動に失敗しました</source>
        <translation>Starting the ping thread failed</translation>
    </message>
    <message>
        <source>Pingスレッドでパイプの生成に失敗しました</source>
        <translation>The ping thread could not create a pipe</translation>
    </message>
    <message>
        <source>Pingスレッドでpingの起動に失敗しました</source>
        <translation>The ping thread could not start ping</translation>
    </message>
    <message>
        <source>Pingスレッドの終了待ちに失敗しました</source>
        <translation>Waiting for the ping thread to end failed</translation>
    </message>
    <message>
        <source>Pcap受信スレッドの起動に失敗しました</source>
        <translation>Starting the capture thread failed</translation>
    </message>
    <message>
        <source>Pcap受信スレッドの終了待ちに失敗しました</source>
        <translation>Waiting for the capture thread to end failed</translation>
    </message>
    <message>
        <source>Pcap受信スレッドから要求スレッドへのメッセージ送信に失敗</source>
        <translation>The capture thread could not post to the requesting thread</translation>
    </message>
    <message>
        <source>Pcapデバイスのオープンに失敗しました</source>
        <translation>Opening the capture device failed</translation>
    </message>
    <message>
        <source>Pcap受信スレッドで pcap_next_ex に失敗しました</source>
        <translation>pcap_next_ex failed in the capture thread</translation>
    </message>
    <message>
        <source>ARPスキャンスレッドの起動に失敗しました</source>
        <translation>Starting the ARP scan thread failed</translation>
    </message>
    <message>
        <source>ARPスキャンスレッドの終了待ちに失敗しました</source>
        <translation>Waiting for the ARP scan thread to end failed</translation>
    </message>
    <message>
        <source>ARPスキャンスレッドで受信キューの読み出しに失敗しました</source>
        <translation>The ARP scan thread could not read its receive queue</translation>
    </message>
    <message>
        <source>ARP送信スレッドの起動に失敗しました</source>
        <translation>Starting the ARP send thread failed</translation>
    </message>
    <message>
        <source>ARP送信スレッドの終了待ちに失敗しました</source>
        <translation>Waiting for the ARP send thread to end failed</translation>
    </message>
    <message>
        <source>ARP送信スレッドでPcapデバイスのオープンに失敗しました</source>
        <translation>The ARP send thread could not open the capture device</translation>
    </message>
    <message>
        <source>ARP送信スレッドで pcap_sendpacket に失敗しました</source>
        <translation>pcap_sendpacket failed in the ARP send thread</translation>
    </message>
    <message>
        <source>受信可能な最大長を超えるパケットを受信しました</source>
        <translation>Received a packet longer than the maximum length</translation>
    </message>
    <message>
        <source>プロファイルファイルの書き込みに失敗しました</source>
        <translation>Writing the profile files failed</translation>
    </message>
    <message>
        <source>DHCPノードのIPアドレスが変更されました。</source>
        <translation>A DHCP node&apos;s IP address changed.</translation>
    </message>
    <message>
        <source>エラーコードに対するメッセージが見つかりません<byte value="xd"/>
 Err: %1</source>
        <translation>No message for the error code<byte value="xd"/>
 Err: %1</translation>
    </message>
</context>
<context>
    <name>ScanPresenter</name>
    <message>
        <source>スキャン結果</source>
        <translation>Scan Result</translation>
    </message>
</context>
<context>
    <name>ServiceEditDialog</name>
    <message>
        <source>TCPサービス情報</source>
        <translation>TCP service</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ポート番号</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>サービス名称</source>
        <translation>Service name</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>入力エラー</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>ポート番号は 1 ～ 65535 までの数値を入力してください。</source>
        <translation>Enter a port number from 1 to 65535.</translation>
    </message>
    <message>
        <source>すでに同じポート番号のサービスが登録されています。別のポート番号を指定してください。</source>
        <translation>A service with this port number already exists. Enter another port number.</translation>
    </message>
    <message>
        <source>サービス名称は必ず入力してください。</source>
        <translation>Enter a service name.</translation>
    </message>
</context>
<context>
    <name>ServiceListDialog</name>
    <message>
        <source>確認</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>TCPサービス一覧設定</source>
        <translation>TCP services</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>編集(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>設定(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>閉じる(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>※チェックを外したものは、ポートスキャン時にスキャン対象から外します。</source>
        <translation>Note: unchecked services are skipped by the port scan.</translation>
    </message>
    <message>
        <source>%1 :%2 を削除してよろしいですか？</source>
        <translation>Delete port %1 (%2)?</translation>
    </message>
    <message>
        <source>編集した内容が破棄されます。よろしいですか？</source>
        <translation>Your changes will be discarded. Continue?</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>ARP送信間隔は 10～1000(msec) として下さい</source>
        <translation>The ARP send interval must be 10 to 1000 (msec)</translation>
    </message>
    <message>
        <source>最大スレッド数は 5～60 として下さい</source>
        <translation>The maximum number of threads must be 5 to 60</translation>
    </message>
    <message>
        <source>ポートスキャン時のタイムアウトは 500～3000(msec) として下さい</source>
        <translation>The port scan timeout must be 500 to 3000 (msec)</translation>
    </message>
    <message>
        <source>WakeOnLANのポート番号は 1～65535 として下さい</source>
        <translation>The Wake-on-LAN port must be 1 to 65535</translation>
    </message>
    <message>
        <source>アイドル時間は 1～600(秒) として下さい</source>
        <translation>The idle time must be 1 to 600 (seconds)</translation>
    </message>
    <message>
        <source>オフライン判定までの周回数は 2～10 として下さい</source>
        <translation>The cycles before a node counts as offline must be 2 to 10</translation>
    </message>
    <message>
        <source>TCPサービスのコネクトタイムアウトは 500～3000(msec) として下さい</source>
        <translation>The TCP service connect timeout must be 500 to 3000 (msec)</translation>
    </message>
    <message>
        <source>TCPサービスの受信タイムアウトは 500～3000(msec) として下さい</source>
        <translation>The TCP service receive timeout must be 500 to 3000 (msec)</translation>
    </message>
</context>
<context>
    <name>SettingsSheet</name>
    <message>
        <source>ネットワークI/F選択画面を表示しない</source>
        <translation>Skip the interface selection</translation>
    </message>
    <message>
        <source>ステータスバーを表示しない</source>
        <translation>Hide the status bar</translation>
    </message>
    <message>
        <source>ネットワークスキャンを実行する</source>
        <translation>Run a network scan</translation>
    </message>
    <message>
        <source>監視モードにする</source>
        <translation>Start watch mode</translation>
    </message>
    <message>
        <source>自動</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>変更は次回の起動から有効になります。</source>
        <translation>The change takes effect at the next start.</translation>
    </message>
    <message>
        <source>表示言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>表示設定</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>動作設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>ネットワークスキャン</source>
        <translation>Network scan</translation>
    </message>
    <message>
        <source>ARP送信間隔</source>
        <translation>ARP interval</translation>
    </message>
    <message>
        <source>ミリ秒 (10～1000)</source>
        <translation>ms (10-1000)</translation>
    </message>
    <message>
        <source>TCPポートスキャン</source>
        <translation>TCP port scan</translation>
    </message>
    <message>
        <source>最大スレッド数</source>
        <translation>Max. threads</translation>
    </message>
    <message>
        <source>スレッド (5～60)</source>
        <translation>threads (5-60)</translation>
    </message>
    <message>
        <source>タイムアウト</source>
        <translation>Timeout</translation>
    </message>
    <message>
        <source>ミリ秒 (500～3000)</source>
        <translation>ms (500-3000)</translation>
    </message>
    <message>
        <source>WakeOnLAN</source>
        <translation>Wake-on-LAN</translation>
    </message>
    <message>
        <source>UDPポート番号</source>
        <translation>UDP port</translation>
    </message>
    <message>
        <source>(1～65535)</source>
        <translation>(1-65535)</translation>
    </message>
    <message>
        <source>アイドル時間</source>
        <translation>Idle time</translation>
    </message>
    <message>
        <source>秒 (1～600)</source>
        <translation>s (1-600)</translation>
    </message>
    <message>
        <source>オフライン判定までの周回数</source>
        <translation>Rounds until offline</translation>
    </message>
    <message>
        <source>回 (2～10)</source>
        <translation>rounds (2-10)</translation>
    </message>
    <message>
        <source>TCPサービスの監視設定</source>
        <translation>TCP service watch</translation>
    </message>
    <message>
        <source>コネクトのタイムアウト</source>
        <translation>Connect timeout</translation>
    </message>
    <message>
        <source>受信タイムアウト</source>
        <translation>Receive timeout</translation>
    </message>
    <message>
        <source>デスクトップ通知を表示する</source>
        <translation>Show desktop notifications</translation>
    </message>
    <message>
        <source>Prometheus メトリクスを公開する</source>
        <translation>Serve Prometheus metrics</translation>
    </message>
    <message>
        <source>アドレス</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>ポート</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>起動時の設定</source>
        <translation>Startup</translation>
    </message>
    <message>
        <source>通信設定</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>監視設定</source>
        <translation>Watch</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>入力範囲エラー</source>
        <translation>Out of range</translation>
    </message>
    <message>
        <source>表示言語の設定を保存できませんでした。<byte value="xd"/>
<byte value="xd"/>
%1</source>
        <translation>The language setting could not be saved.<byte value="xd"/>
<byte value="xd"/>
%1</translation>
    </message>
    <message>
        <source>動作設定</source>
        <comment>start-up actions</comment>
        <translation>At start</translation>
    </message>
</context>
<context>
    <name>SweepPlan</name>
    <message>
        <source>ネットワークインターフェースが選択されていません。</source>
        <translation>No network interface is selected.</translation>
    </message>
    <message>
        <source>インターフェース %1 にはIPv4アドレスがないため、スキャンできません。</source>
        <translation>Interface %1 has no IPv4 address, so it cannot be scanned.</translation>
    </message>
    <message>
        <source>セグメント %1 にはスキャンするホストがありません。</source>
        <translation>Segment %1 has no hosts to scan.</translation>
    </message>
    <message>
        <source>セグメント %1 は大きすぎます (ホスト %2 件)。スキャンできるのは 65534 ホスト (/16) までです。</source>
        <translation>Segment %1 is too large (%2 hosts). At most 65534 hosts (/16) can be scanned.</translation>
    </message>
</context>
<context>
    <name>TcpCheck</name>
    <message>
        <source>socket(AF_INET,SOCK_STREAM,0) で失敗: %1</source>
        <translation>socket(AF_INET,SOCK_STREAM,0) failed: %1</translation>
    </message>
</context>
<context>
    <name>VendorRegistry</name>
    <message>
        <source>ランダムMAC</source>
        <translation>Random MAC</translation>
    </message>
</context>
<context>
    <name>WatchItemSelectDialog</name>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>追加する監視項目を選択してください</source>
        <translation>Select the watch item to add</translation>
    </message>
    <message>
        <source>キャンセル(&amp;C)</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>ポート %1 (%2) はすでに監視項目にあります。別のサービスを選択してください。</source>
        <translation>Port %1 (%2) is already a watch item. Select another service.</translation>
    </message>
    <message>
        <source>入力エラー</source>
        <translation>Input error</translation>
    </message>
</context>
<context>
    <name>WatchLoop</name>
    <message>
        <source>%1 ARP送信中</source>
        <translation>%1 sending ARP</translation>
    </message>
    <message>
        <source>%1:%2 ｺﾈｸﾄ中</source>
        <translation>%1:%2 connecting</translation>
    </message>
    <message>
        <source>アイドル中 +</source>
        <translation>Idle +</translation>
    </message>
    <message>
        <source>アイドル中 x</source>
        <translation>Idle x</translation>
    </message>
</context>
<context>
    <name>WatchMode</name>
    <message>
        <source>%1 ARP応答受信</source>
        <translation>%1 ARP reply received</translation>
    </message>
    <message>
        <source>%1:%2 ｺﾈｸﾄOK</source>
        <translation>%1:%2 connect OK</translation>
    </message>
    <message>
        <source>%1:%2 ｺﾈｸﾄNG!</source>
        <translation>%1:%2 connect failed!</translation>
    </message>
    <message>
        <source>%1 応答無し</source>
        <translation>%1 no reply</translation>
    </message>
</context>
<context>
    <name>WatchTray</name>
    <message>
        <source>Hostwarden 監視中
応答あり %1 / 応答なし %2 / サービス停止 %3 / 未確認 %4</source>
        <translation>Hostwarden watching
Up %1 / Down %2 / Service stopped %3 / Unknown %4</translation>
    </message>
</context>
</TS>
