/*
 * Starts the command-line binary as a separate process and splits what it printed into lines or
 * JSON for the tests to check.
 */
#pragma once
// Runs the built zandrel-cli with the given arguments for the command tests.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "testsupport/run_command.h"

namespace zandrel::test {

inline CommandResult runCli(std::vector<std::string> arguments, const std::string& input = {}) {
  arguments.insert(arguments.begin(), ZANDREL_CLI_PATH);
  return runCommand(arguments, input);
}

// Keeps empty lines and a last line without a newline: "a\n\nb" gives "a", "" and "b".
inline std::vector<std::string> outputLines(const CommandResult& result) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : result.out) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// Throws when nothing was printed, which fails the test.
inline nlohmann::json jsonLine(const CommandResult& result) { return nlohmann::json::parse(outputLines(result).at(0)); }

}  // namespace zandrel::test
