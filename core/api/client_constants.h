#pragma once
// What this build of the client is and where it connects by default.
#include <string_view>

namespace zandrel {

inline constexpr std::string_view PRODUCT_NAME = "Zandrel";
inline constexpr std::string_view CLIENT_VERSION = "2025.9.0";

// The server this installation talks to when it is not empty (trailing "/" already removed);
// empty lets the user choose the server on the sign-in screen.
#ifdef ZANDREL_BUILT_IN_SERVER_URL
inline constexpr std::string_view BUILT_IN_SERVER_URL = ZANDREL_BUILT_IN_SERVER_URL;
#else
inline constexpr std::string_view BUILT_IN_SERVER_URL = "";
#endif

// Public pages this build links to (set with the CMake options of the same names); the settings
// screen leaves out a link whose address is empty.
#ifdef ZANDREL_SERVER_SOURCE_URL
inline constexpr std::string_view SERVER_SOURCE_URL = ZANDREL_SERVER_SOURCE_URL;
#else
inline constexpr std::string_view SERVER_SOURCE_URL = "";
#endif
#ifdef ZANDREL_FINGERPRINT_HELP_URL
inline constexpr std::string_view FINGERPRINT_HELP_URL = ZANDREL_FINGERPRINT_HELP_URL;
#else
inline constexpr std::string_view FINGERPRINT_HELP_URL = "";
#endif

}  // namespace zandrel
