#pragma once
// A helper program run inside one lab host's namespace, read line by line. Each script ends
// by itself (they all carry a time limit), so closing it only waits for that.
#include <cstdio>
#include <string>

namespace hw::test {

class CHostProcess {
 public:
  CHostProcess(const std::string& ns, const std::string& python) {
    std::string command = "exec nsenter --net=/run/netns/" + ns + " /usr/bin/python3 -u -c '" +
                          python + "'";
    pipe_ = popen(command.c_str(), "r");
  }
  ~CHostProcess() { Close(); }
  bool Ok() const { return pipe_ != nullptr; }
  // The next line without its line break; empty at the end.
  std::string ReadLine() {
    char line[4096];
    if (!pipe_ || !std::fgets(line, sizeof line, pipe_)) return {};
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
  }
  int Close() {
    int status = pipe_ ? pclose(pipe_) : -1;
    pipe_ = nullptr;
    return status;
  }

 private:
  FILE* pipe_ = nullptr;
};

}  // namespace hw::test
