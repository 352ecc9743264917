#pragma once
// The address text of an invitation, as typed: several addresses in one field.
#include <string>
#include <string_view>
#include <vector>

namespace zandrel {

// Split at every run of blanks, commas and semicolons; empty pieces are dropped.
std::vector<std::string> splitInviteAddresses(std::string_view text);

}  // namespace zandrel
