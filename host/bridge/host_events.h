#pragma once
// Host → page notifications (store changes, vault revisions). The page scripts turn each into a
// DOM event the page listens for.
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include <string_view>

namespace zandrel::host {

class HostEvents {
 public:
  HostEvents() = default;
  ~HostEvents();
  HostEvents(const HostEvents&) = delete;
  HostEvents& operator=(const HostEvents&) = delete;

  // The view that receives events from now on (the window swaps views under automation).
  void setTarget(WebKitWebView* view);
  // Safe from any thread. Events sent while no page is shown are dropped: the page asks for the
  // current state when it starts.
  void emit(std::string_view name, const nlohmann::json& payload);

 private:
  void deliver(const std::string& script);

  WebKitWebView* view_ = nullptr;
};

}  // namespace zandrel::host
