#pragma once
// Where the page's website icons come from: the icon host of the server in use, and of each
// stored account's server, so switching accounts keeps their icons.
#include <string>
#include <vector>

#include "accounts/app_core.h"

namespace zandrel::host {

std::vector<std::string> iconOrigins(AppCore& core);

}  // namespace zandrel::host
