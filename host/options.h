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
  // A PEM bundle of certificate authorities trusted for the server, besides the system's.
  std::optional<std::filesystem::path> caFile;
  // Lets WebKitWebDriver drive the window. Only ever enabled by this flag.
  bool automation = false;
  // Asks the window already running on this data directory to lock; starts none.
  bool lock = false;
  bool help = false;
  bool version = false;
};

// Why the command line was refused, ready to print above the usage text.
struct OptionsError {
  std::string message;
};

std::variant<HostOptions, OptionsError> parseOptions(std::span<const char* const> args);

extern const char* const kUsage;
// What --help prints after the usage line.
extern const char* const kHelp;

}  // namespace zandrel::host
