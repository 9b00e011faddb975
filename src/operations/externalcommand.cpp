#include "operations/externalcommand.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "core/cp932.h"
#include "core/translation.h"
#include "model/ipv6addresses.h"
#include "model/records.h"

namespace hw {
namespace {

NodeCommandResult Started() { return {.started = true}; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (IsBlank(c)) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == '\\') {
      if (i + 1 == line.size()) {
        word += c;
      } else if (line[++i] != '\n') {
        word += line[i];
      }
    } else if (c == '\'') {
      size_t end = line.find('\'', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      word.append(line.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == line.size()) return std::nullopt;
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::string_view("\"\\$`\n").find(line[i + 1]) != std::string_view::npos) {
          if (line[++i] != '\n') word += line[i];
        } else {
          word += line[i];
        }
      }
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string RemoteCommandLine(std::string_view command, std::string_view ipText) {
  std::string line(command);
  if (size_t at = line.find("%IP"); at != std::string::npos) line.replace(at, 3, ipText);
  return std::string(CutToCp932Length(line, kRemoteCommandMax));
}

std::vector<std::string> SharedFolderCommand(std::string_view computerNameUtf8) {
  QByteArray name = QUrl::toPercentEncoding(QString::fromUtf8(computerNameUtf8.data(),
                                                              static_cast<qsizetype>(computerNameUtf8.size())));
  return {"xdg-open", "smb://" + name.toStdString() + "/"};
}

NodeCommandResult RunRemoteConnection(const CItemNode& node, const Launcher& launch) {
  std::string line = PrintableLine(RemoteCommandLine(node.remoteCommand, NodeCommandAddress(node)));
  std::optional<std::vector<std::string>> words = SplitCommandLine(line);
  if (words && !words->empty() && launch(*words)) return Started();
  return {.failure = Tr("ExternalCommand",
                        "リモート接続用コマンド\r\n \"%1\" \r\nを実行することができませんでした。\r\n"
                        "\"ノード詳細\"画面を開き、\"リモート接続用コマンド\"の箇所を確認して下さい。")
                         .arg(TrArg(line))
                         .toStdString()};
}

NodeCommandResult OpenSharedFolder(const CItemNode& node, const Launcher& launch) {
  // Nodes without NetBIOS (a NAS with it off, a Mac) are reached by their host name instead.
  std::string_view name = node.computerName;
  if (name.empty()) name = node.hostName;
  if (name.empty())
    return {.failure = Tr("ExternalCommand", "コンピュータ名が取得できていないノードに対しては実行できません。").toStdString(),
            .warning = false};
  if (launch(SharedFolderCommand(PrintableLine(name)))) return Started();
  return {.failure = Tr("ExternalCommand", "ファイルマネージャーを起動することができませんでした。").toStdString()};
}

std::string NodeCommandCaption() { return Tr("ExternalCommand", kNodeCommandCaption).toStdString(); }

}  // namespace hw
