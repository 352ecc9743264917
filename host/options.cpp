#include "options.h"

#include <string_view>

namespace zandrel::host {

#ifdef ZANDREL_AUTOMATION
const char* const kUsage = "usage: zandrel [--server URL] [--data-dir DIR] [--pwned-url URL] [--automation]\n";
#else
const char* const kUsage = "usage: zandrel [--server URL] [--data-dir DIR] [--pwned-url URL]\n";
#endif

namespace {

// Accepts both "--flag value" and "--flag=value".
struct ValueFlag {
  std::string_view name;
  void (*store)(HostOptions&, std::string);
};

constexpr ValueFlag kValueFlags[] = {
    {"--server", [](HostOptions& o, std::string v) { o.serverUrl = std::move(v); }},
    {"--data-dir", [](HostOptions& o, std::string v) { o.dataDir = std::filesystem::path(std::move(v)); }},
    {"--pwned-url", [](HostOptions& o, std::string v) { o.pwnedUrl = std::move(v); }},
};

}  // namespace

std::variant<HostOptions, OptionsError> parseOptions(std::span<const char* const> args) {
  HostOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
#ifdef ZANDREL_AUTOMATION
    if (arg == "--automation") {
      options.automation = true;
      continue;
    }
#endif
    bool matched = false;
    for (const ValueFlag& flag : kValueFlags) {
      std::string value;
      if (arg == flag.name) {
        if (i + 1 >= args.size()) return OptionsError{std::string(flag.name) + " needs a value"};
        value = args[++i];
      } else if (arg.starts_with(flag.name) && arg.size() > flag.name.size() && arg[flag.name.size()] == '=') {
        value = arg.substr(flag.name.size() + 1);
      } else {
        continue;
      }
      if (value.empty()) return OptionsError{std::string(flag.name) + " needs a value"};
      flag.store(options, std::move(value));
      matched = true;
      break;
    }
    if (!matched) return OptionsError{"unknown argument: " + std::string(arg)};
  }
  return options;
}

}  // namespace zandrel::host
