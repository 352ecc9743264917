#pragma once
// Which URLs leave the app for the desktop's handlers, and which stay inside the window.
#include <optional>
#include <string>
#include <string_view>

namespace zandrel::host {

// The page's origin: assets are served under this prefix only.
inline constexpr std::string_view kAppScheme = "zandrel";
inline constexpr std::string_view kAppHost = "app";
inline constexpr std::string_view kAppPageUrl = "zandrel://app/index.html";

// Trims the text and puts "https://" before it when it does not start with a scheme
// (a letter, then letters, digits, "+", "." or "-", then ":").
std::string withDefaultScheme(std::string_view url);

// http, https, mailto and tel, in any letter case.
bool isExternallyOpenable(std::string_view url);

// What the desktop's handlers are handed for a link: `withDefaultScheme` of it when it is
// externally openable, and none otherwise. A mailto link keeps only its address, none of the
// fields after "?" (a body, copies, or the attachments some mail programs take from there, which
// would send a local file along); one whose address part is no plain address is refused.
std::optional<std::string> urlForDesktop(std::string_view url);

// A URL of the app's own page or assets.
bool isAppUrl(std::string_view url);

}  // namespace zandrel::host
