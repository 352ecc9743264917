#pragma once
// A helper process started by a test (the devserver, a private D-Bus and keyring): its standard
// output is readable line by line, and it is stopped with its whole process group on destruction.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zandrel::test {

class ChildProcess {
 public:
  // `environment` entries ("NAME=value") are added to this process's environment for the child.
  // `input` is written to the child's standard input, which is then closed.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
               const std::string& input = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of standard output, or none when the child closed it or the wait ran out.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int stdout_ = -1;
  std::string buffer_;
};

}  // namespace zandrel::test
