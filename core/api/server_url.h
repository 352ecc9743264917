#pragma once
#include <string>
#include <string_view>

namespace zandrel {

// Trims white space and trailing slashes, and puts https:// in front of an address typed
// without a scheme.
std::string normalizeServerUrl(std::string_view text);

// True for an http:// address of anything but this machine (localhost, 127.0.0.0/8, ::1): what
// travels there, the server hash and the tokens included, can be read and changed on the way.
bool isInsecureServerAddress(std::string_view url);

}  // namespace zandrel
