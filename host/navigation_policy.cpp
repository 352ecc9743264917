/*
 * Decides what WebKit may load in the view, through the handler that installNavigationPolicy
 * connects to decide-policy. An app URL is loaded in place. Other navigations and all new windows
 * are ignored, and their URL may go to the opener instead.
 */
#include "navigation_policy.h"

#include <exception>
#include <string>

#include "platform/url_opener.h"
#include "services/url_rules.h"

namespace zandrel::host {

namespace {

gboolean onDecidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer openerData) {
  // FALSE leaves response decisions to WebKit's default handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && isAppUrl(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // New-window requests end here even for app URLs.
  webkit_policy_decision_ignore(decision);
  // Only a link the user followed goes out; a script cannot open the browser by itself.
  if (webkit_navigation_action_is_user_gesture(action) && isExternallyOpenable(uri)) {
    auto& opener = *static_cast<UrlOpener*>(openerData);
    // An exception must not unwind into GLib's C code, so it stops here.
    try {
      opener.openUrl(uri);
    } catch (const std::exception& error) {
      g_warning("Could not open a link: %s", error.what());
    }
  }
  return TRUE;
}

}  // namespace

// The signal keeps a bare pointer, so opener must outlive the view.
void installNavigationPolicy(WebKitWebView* view, UrlOpener& opener) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), &opener);
}

}  // namespace zandrel::host
