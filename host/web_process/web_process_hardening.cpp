// Loaded by WebKit into every web process of the window (the window names this module's
// directory). The page's process holds what the user types and what the page shows, so it gets
// the protections the window gives itself: no core files, no tracing or reading of its memory
// by other processes of the same user.
#include <gmodule.h>
#include <webkit2/webkit-web-extension.h>

#include "platform/process_hardening.h"

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* /*extension*/) {
  zandrel::disableCoreDumpsAndTracing();
}
