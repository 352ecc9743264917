#pragma once
// The Content-Security-Policy every page response carries. The page draws from its own assets
// only; the one remote thing it may load is a website icon, a plain picture from the icon host of
// an account's server. Scripts, styles, connections, frames, forms and plugins from anywhere
// else are refused, so even text a server slipped into the page could not reach out.
#include <functional>
#include <string>
#include <vector>

namespace zandrel::host {

// The policy text for pictures from these origins ("https://vault.example:8443"); an origin
// that is not a plain http(s) scheme, DNS name or IP address and port is left out.
std::string contentSecurityPolicy(const std::vector<std::string>& iconOrigins);

class PagePolicy {
 public:
  // Where the icon origins come from once the core is up; until then the page gets none.
  void setIconOrigins(std::function<std::vector<std::string>()> source) { iconOrigins_ = std::move(source); }
  std::string contentSecurityPolicy() const;

 private:
  std::function<std::vector<std::string>()> iconOrigins_;
};

}  // namespace zandrel::host
