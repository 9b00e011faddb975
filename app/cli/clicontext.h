#pragma once
// What every command of the headless front end gets: its arguments and the program state.
#include <string>
#include <vector>

#include "core/globaldata.h"

namespace hw::cli {

struct CliContext {
  std::vector<std::string> args;  // the command's own arguments, after its name
  CGlobalDataStorage* gds = nullptr;
};

// One field of a tab-separated output line: backslash, tab and line breaks escaped.
std::string EscapeField(const std::string& utf8);

// Prints one line of fields separated by tabs, each escaped.
void PrintRow(const std::vector<std::string>& fields);

// The value of an option "--name VALUE" among the arguments, removing both; empty if absent.
std::string TakeOption(std::vector<std::string>& args, const std::string& name);
bool TakeFlag(std::vector<std::string>& args, const std::string& name);

}  // namespace hw::cli
