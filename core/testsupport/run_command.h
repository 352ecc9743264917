#pragma once
// Runs a program to completion (no shell) and collects what it printed and how it ended; for
// tests that check a command-line tool or compare with another program's answer.
#include <string>
#include <vector>

namespace zandrel::test {

struct CommandResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

CommandResult runCommand(const std::vector<std::string>& argv);

}  // namespace zandrel::test
