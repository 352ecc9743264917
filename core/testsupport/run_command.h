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

// `input` is the program's whole standard input (at most 64 KiB); it reads end of file after it.
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input = {});

}  // namespace zandrel::test
