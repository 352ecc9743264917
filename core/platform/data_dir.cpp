#include "platform/data_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace zandrel {

std::filesystem::path defaultDataDir() {
  // XDG base directories must be absolute; a relative value is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / APPLICATION_ID;
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw std::runtime_error("Cannot find the home directory to keep application data in");
  return std::filesystem::path(home) / ".local" / "share" / APPLICATION_ID;
}

}  // namespace zandrel
