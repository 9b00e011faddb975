#pragma once
// Programs started for the user: they get standard input, output and error and no other
// descriptor of ours (a capture socket or a database must never reach them).
#include <string>
#include <vector>

namespace hw {

// The directories a program named without one is taken from; never the user's PATH.
inline constexpr const char* kSystemProgramDirectories[] = {"/usr/bin", "/bin", "/usr/sbin",
                                                           "/sbin"};

// The absolute path of an executable of that name in the system's directories; empty when
// none holds one.
std::string SystemProgramPath(const std::string& name);

// Marks every descriptor from 3 up close-on-exec. Marks rather than closes, so a pipe that
// reports a failed exec keeps working. Only async-signal-safe calls: it runs between fork and
// exec.
void MarkDescriptorsCloseOnExec();

// Starts words[0] (a name without a directory is looked up on PATH, as a shell would) with
// the other words as its arguments, in a session of its own and not waited for: it outlives
// us. False when it could not be started.
bool StartDetachedProgram(const std::vector<std::string>& words);

}  // namespace hw
