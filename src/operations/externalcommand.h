#pragma once
// The remote-connection and shared-folder commands: programs started for a node and not
// waited for. Command lines are split into words and started without a shell, so a name or a
// command that holds shell metacharacters never runs anything else.
#include <QtGlobal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operations/childprocess.h"

namespace hw {

class CItemNode;

// The words of a line as a POSIX shell splits them: blanks separate, single quotes keep
// everything, double quotes keep everything but \" \\ \$ \`, a backslash outside quotes keeps
// the next character. Nothing is expanded or interpreted. None when a quote is left open.
std::optional<std::vector<std::string>> SplitCommandLine(std::string_view line);

// The command with its first "%IP" (exact case) replaced by the address; at most
// kRemoteCommandMax bytes in code page 932.
std::string RemoteCommandLine(std::string_view command, std::string_view ipText);

// The program and arguments that open a computer's shared folders.
std::vector<std::string> SharedFolderCommand(std::string_view computerNameUtf8);

// Starts a program for a node; false when it could not be started. By default detached, with
// no descriptor of ours but standard input, output and error.
using Launcher = std::function<bool(const std::vector<std::string>& words)>;

// What a node command did: started, or why not (UTF-8, translated, the text of the box
// captioned NodeCommandCaption(); a warning, or information when nothing was tried).
struct NodeCommandResult {
  bool started = false;
  std::string failure;
  bool warning = true;
};
inline constexpr char kNodeCommandCaption[] = QT_TRANSLATE_NOOP("ExternalCommand", "エラー");
std::string NodeCommandCaption();  // kNodeCommandCaption translated

// The node commands. The remote command gets the node's NodeCommandAddress. The shared folders are opened by the NetBIOS computer name, or the host
// name when it has none.
NodeCommandResult RunRemoteConnection(const CItemNode& node, const Launcher& launch = StartDetachedProgram);
NodeCommandResult OpenSharedFolder(const CItemNode& node, const Launcher& launch = StartDetachedProgram);

}  // namespace hw
