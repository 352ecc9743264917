#pragma once
// What the command line asks of this run of the window.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace zandrel::host {

struct HostOptions {
  std::optional<std::string> serverUrl;
  std::optional<std::filesystem::path> dataDir;
  // The address of the exposed-password range service; none means the built-in one.
  std::optional<std::string> pwnedUrl;
  // Lets WebKitWebDriver drive the window. Only ever enabled by this flag.
  bool automation = false;
};

// Why the command line was refused, ready to print above the usage text.
struct OptionsError {
  std::string message;
};

std::variant<HostOptions, OptionsError> parseOptions(std::span<const char* const> args);

extern const char* const kUsage;

}  // namespace zandrel::host
