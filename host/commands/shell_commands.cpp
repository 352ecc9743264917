#include <glib.h>

#include "commands/host_commands.h"

namespace zandrel::host {

namespace {

// Monotonic time when the process reached main, set by the first registration.
gint64 startTime() {
  static const gint64 start = g_get_monotonic_time();
  return start;
}

}  // namespace

void registerShellCommands(CommandTable& table) {
  startTime();
  // The page reports its first drawn screen; start-up timing shows with G_MESSAGES_DEBUG=zandrel.
  table.addOnUiThread("page_ready", {}, [](const nlohmann::json&) {
    g_debug("first screen drawn %lld ms after start",
            static_cast<long long>((g_get_monotonic_time() - startTime()) / 1000));
    return nlohmann::json(nullptr);
  });
}

}  // namespace zandrel::host
