#pragma once
// Carries `hostIpc.invoke` calls from the page to the command table and their answers back, as
// JSON text both ways (far cheaper than structured values for large answers).
#include <webkit2/webkit2.h>

#include <functional>

#include "bridge/command_table.h"

namespace zandrel::host {

// Name of the script message handler the page scripts post to.
inline constexpr const char* kBridgeHandlerName = "zandrelBridge";

class ScriptBridge {
 public:
  // `isAppPageShown` tells whether the view that may call currently shows the app's own page.
  ScriptBridge(WebKitUserContentManager* contentManager, const CommandTable& commands,
               std::function<bool()> isAppPageShown);
  ~ScriptBridge();
  ScriptBridge(const ScriptBridge&) = delete;
  ScriptBridge& operator=(const ScriptBridge&) = delete;

 private:
  static gboolean onMessage(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);

  WebKitUserContentManager* contentManager_;
  const CommandTable& commands_;
  std::function<bool()> isAppPageShown_;
  gulong signalId_ = 0;
};

}  // namespace zandrel::host
