#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace hw::cli {

std::string ParsedOptions::Value(const std::string& name, const std::string& fallback) const {
  auto it = values_.find(name);
  return it == values_.end() ? fallback : it->second;
}

std::optional<long> ParsedOptions::Number(const std::string& name, long low, long high,
                                          long fallback, std::string& error) const {
  auto it = values_.find(name);
  if (it == values_.end()) return fallback;
  const std::string& text = it->second;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  bool whole = !text.empty() && *end == '\0' && errno == 0 &&
               text.find_first_of(" \t+") == std::string::npos;
  if (whole && value >= low && value <= high) return value;
  error = name + " must be a whole number from " + std::to_string(low) + " to " +
          std::to_string(high) + " (not \"" + text + "\")";
  return std::nullopt;
}

std::optional<std::string> ParseOptions(const std::vector<std::string>& args,
                                        const std::vector<AllowedOption>& allowed,
                                        ParsedOptions& out,
                                        std::vector<std::string>* operands) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') {
      if (!operands) return "unexpected argument \"" + arg + "\"";
      operands->assign(args.begin() + static_cast<long>(i), args.end());
      return std::nullopt;
    }
    size_t equals = arg.find('=');
    std::string name = arg.substr(0, equals);
    auto rule = std::find_if(allowed.begin(), allowed.end(),
                             [&](const AllowedOption& s) { return s.name == name; });
    if (rule == allowed.end()) return "unknown option " + name;
    if (out.Has(name)) return name + " given twice";
    if (rule->valueName.empty()) {
      if (equals != std::string::npos) return name + " takes no value";
      out.Set(name, {});
    } else if (equals != std::string::npos) {
      out.Set(name, arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      out.Set(name, args[++i]);
    } else {
      return name + " needs a value (" + rule->valueName + ")";
    }
  }
  if (operands) operands->clear();
  return std::nullopt;
}

std::string OptionSynopsis(const std::vector<AllowedOption>& allowed) {
  std::string text;
  for (const AllowedOption& rule : allowed) {
    if (!text.empty()) text += ' ';
    text += "[" + rule.name + (rule.valueName.empty() ? "" : " " + rule.valueName) + "]";
  }
  return text;
}

}  // namespace hw::cli
