#include "platform/data_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace zandrel {
namespace {

// Earlier builds kept their files under this name; the first start after the change of identifier
// moves them, so nobody's vault, settings or sign-in is left behind.
constexpr std::string_view kEarlierApplicationId = "app.zandrel.desktop";

std::filesystem::path dataHome() {
  // XDG base directories must be absolute; a relative value is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw std::runtime_error("Cannot find the home directory to keep application data in");
  return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace

std::filesystem::path defaultDataDir() {
  const std::filesystem::path home = dataHome();
  const std::filesystem::path current = home / APPLICATION_ID;
  const std::filesystem::path earlier = home / kEarlierApplicationId;
  std::error_code error;
  if (!std::filesystem::exists(current, error) && std::filesystem::is_directory(earlier, error)) {
    std::filesystem::rename(earlier, current, error);
    // A move that fails (a read-only home) still finds the data where it is.
    if (error) return earlier;
  }
  return current;
}

}  // namespace zandrel
