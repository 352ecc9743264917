#pragma once
// Where the application keeps its files: $XDG_DATA_HOME/<application id>/, falling back to
// ~/.local/share/<application id>/. The directory of the earlier identifier is moved there once.
#include <filesystem>
#include <string_view>

namespace zandrel {

inline constexpr std::string_view APPLICATION_ID = ZANDREL_APP_ID;

std::filesystem::path defaultDataDir();

}  // namespace zandrel
