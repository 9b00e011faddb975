#pragma once
// Strict parsing of the headless front end's command lines: every command names the options it
// allows, and anything else is a usage error rather than silently ignored.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hw::cli {

// One allowed option: a flag ("--save") or an option with a value ("--iface NAME").
struct AllowedOption {
  std::string name;
  std::string valueName;  // empty for a flag
};

// The options given on one command line, by name; a flag's value is empty.
class ParsedOptions {
 public:
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // The option's value, or fallback when it was not given.
  std::string Value(const std::string& name, const std::string& fallback = {}) const;
  // The option's value as a whole number in [low, high], or fallback when it was not given.
  // Anything else leaves error naming the option and the allowed range.
  std::optional<long> Number(const std::string& name, long low, long high, long fallback,
                             std::string& error) const;
  void Set(const std::string& name, const std::string& value) { values_[name] = value; }

 private:
  std::map<std::string, std::string> values_;
};

// Parses args ("--name VALUE", "--name=VALUE" or "--flag") against the allowed options. With
// operands, parsing stops at the first argument that is not an option and the rest is handed
// back there; without, such an argument is an error. Returns the error text ("unknown option
// --x", "unexpected argument y", ...) or nothing.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args,
                                        const std::vector<AllowedOption>& allowed,
                                        ParsedOptions& out,
                                        std::vector<std::string>* operands = nullptr);

// The options as a usage synopsis: "[--iface NAME] [--save]".
std::string OptionSynopsis(const std::vector<AllowedOption>& allowed);

}  // namespace hw::cli
