#include "bridge/host_events.h"

#include "ui_thread.h"

namespace zandrel::host {

HostEvents::~HostEvents() { setTarget(nullptr); }

void HostEvents::setTarget(WebKitWebView* view) {
  if (view_ != nullptr) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  view_ = view;
  if (view_ != nullptr) g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void HostEvents::emit(std::string_view name, const nlohmann::json& payload) {
  const nlohmann::json event = {{"event", name}, {"payload", payload}};
  // The event travels as one JSON text inside a JavaScript string literal; ASCII escaping keeps
  // line separators and other odd characters from ending the literal.
  const std::string literal = nlohmann::json(event.dump()).dump(-1, ' ', true);
  std::string script = "window.__zandrelEvent(" + literal + ")";
  runOnUiThread([this, script = std::move(script)] { deliver(script); });
}

void HostEvents::deliver(const std::string& script) {
  if (view_ == nullptr) return;
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                      nullptr, nullptr, nullptr);
}

}  // namespace zandrel::host
