#pragma once
// The shape an e-mail address must have before any server call, for the sign-in and registration
// screens and the terminal tool alike: non-blank text, an at sign, non-blank text, a dot,
// non-blank text. Enough to catch a typo; the server has the last word.
#include <optional>
#include <string_view>

namespace zandrel {

inline constexpr std::string_view kInvalidEmailAddress = "Please enter a valid email address.";

// Whether the text, as it stands, has that shape. Blank means any Unicode white space.
bool looksLikeEmailAddress(std::string_view email);
// What the user is told about a typed address (trimmed first, as the screens send it); none when
// it has the shape.
std::optional<std::string_view> emailAddressProblem(std::string_view typed);

}  // namespace zandrel
