/*
 * Turns the arguments into HostOptions with two tables, one of flags that take a value and one of
 * plain switches. parseOptions tries the switches first, then the value flags, and stops at the
 * first argument that fits neither or lacks its value. On an error the caller gets only the
 * OptionsError and nothing of what was read before it.
 */
#include "options.h"

#include <string_view>

namespace zandrel::host {

#ifdef ZANDREL_AUTOMATION
const char* const kUsage =
    "usage: zandrel [--server URL] [--data-dir DIR] [--ca-file PATH] [--pwned-url URL] [--lock] [--automation]\n";
#else
const char* const kUsage =
    "usage: zandrel [--server URL] [--data-dir DIR] [--ca-file PATH] [--pwned-url URL] [--lock]\n";
#endif

const char* const kHelp =
    "Opens the Zandrel window, or brings the one already open on the same data directory to the front.\n"
    "\n"
    "options:\n"
    "  --server URL      the server the sign-in screen offers\n"
    "  --data-dir DIR    where the vault and settings are kept (default: the application's)\n"
    "  --ca-file PATH    a PEM file of certificate authorities to trust for the server, as well as\n"
    "                    the system's; the server stays unusable while the file cannot be read\n"
    "  --pwned-url URL   the exposed-password range service to ask\n"
    "  --lock            lock the window already running on the data directory, and start none\n"
#ifdef ZANDREL_AUTOMATION
    "  --automation      let WebKitWebDriver drive a window of its own (for tests)\n"
#endif
    "  --help            print this text\n"
    "  --version         print the version\n";

namespace {

// Accepts both "--flag value" and "--flag=value".
struct ValueFlag {
  std::string_view name;
  // Lambdas without captures convert to this plain function pointer, which lets the table be
  // constexpr.
  void (*store)(HostOptions&, std::string);
};

// A new flag needs a row here and its text in kUsage and kHelp; the parsing loop stays as it is.
constexpr ValueFlag kValueFlags[] = {
    {"--server", [](HostOptions& o, std::string v) { o.serverUrl = std::move(v); }},
    {"--data-dir", [](HostOptions& o, std::string v) { o.dataDir = std::filesystem::path(std::move(v)); }},
    {"--pwned-url", [](HostOptions& o, std::string v) { o.pwnedUrl = std::move(v); }},
    {"--ca-file", [](HostOptions& o, std::string v) { o.caFile = std::filesystem::path(std::move(v)); }},
};

struct Switch {
  std::string_view name;
  bool HostOptions::*field;
};

constexpr Switch kSwitches[] = {
#ifdef ZANDREL_AUTOMATION
    {"--automation", &HostOptions::automation},
#endif
    {"--lock", &HostOptions::lock},
    {"--help", &HostOptions::help},
    {"--version", &HostOptions::version},
};

// Compares the whole argument, so "--lock=yes" is no switch and ends up as unknown.
bool readSwitch(std::string_view arg, HostOptions& options) {
  for (const Switch& flag : kSwitches) {
    if (arg == flag.name) {
      options.*flag.field = true;
      return true;
    }
  }
  return false;
}

}  // namespace

std::variant<HostOptions, OptionsError> parseOptions(std::span<const char* const> args) {
  HostOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (readSwitch(arg, options)) continue;
    bool matched = false;
    for (const ValueFlag& flag : kValueFlags) {
      std::string value;
      if (arg == flag.name) {
        if (i + 1 >= args.size()) return OptionsError{std::string(flag.name) + " needs a value"};
        // The next argument is the value even if it starts with dashes. Advancing i keeps the
        // outer loop from reading it again as a flag.
        value = args[++i];
      } else if (arg.starts_with(flag.name) && arg.size() > flag.name.size() && arg[flag.name.size()] == '=') {
        // For "--data-dir=/tmp/z" the name has 10 characters, so the value starts at index 11. The
        // '=' test keeps "--servers=x" from matching "--server".
        value = arg.substr(flag.name.size() + 1);
      } else {
        continue;
      }
      // Catches both "--server=" and an empty separate argument, so no empty value is stored.
      if (value.empty()) return OptionsError{std::string(flag.name) + " needs a value"};
      // A repeated flag overwrites the earlier value, so the last one wins.
      flag.store(options, std::move(value));
      matched = true;
      break;
    }
    if (!matched) return OptionsError{"unknown argument: " + std::string(arg)};
  }
  return options;
}

}  // namespace zandrel::host
