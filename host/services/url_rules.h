#pragma once
// Which URLs leave the app for the desktop's handlers, and which stay inside the window.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zandrel::host {

// The page's origins: assets are served from these only. The page moves to the other one at
// every lock and logout, since WebKit gives a page that navigates to another site a new web
// process and ends the old one, with everything its JavaScript heap held. Two hosts of one scheme
// would not do: navigations within one scheme other than http(s) keep their process.
struct AppOrigin {
  std::string_view scheme;
  std::string_view host;
};
inline constexpr std::array<AppOrigin, 2> kAppOrigins = {{{"zandrel", "app"}, {"zandrel2", "app2"}}};
inline constexpr std::string_view kAppPageUrl = "zandrel://app/index.html";

bool isAppOrigin(std::string_view scheme, std::string_view host);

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

// A URL of the app's own page or assets, at either of its origins.
bool isAppUrl(std::string_view url);

// The page (or `file`, a path with its query) at the app's other origin than the one of
// `currentUrl` (the first origin when `currentUrl` is at neither).
std::string pageUrlAtOtherOrigin(std::string_view currentUrl, std::string_view file = "index.html");

}  // namespace zandrel::host
