#include <glib.h>

#include "commands/host_commands.h"

namespace zandrel::host {

namespace {

// Monotonic time when the process reached main, set by the first registration.
gint64 startTime() {
  static const gint64 start = g_get_monotonic_time();
  return start;
}

// When the window last replaced the page's process at a lock; zero when it has not since the
// last drawn screen. UI thread only.
gint64 replacedAt = 0;

}  // namespace

void markPageReplaced() { replacedAt = g_get_monotonic_time(); }

void registerShellCommands(CommandTable& table) {
  startTime();
  // The page reports its first drawn screen; start-up timing shows with G_MESSAGES_DEBUG=zandrel.
  table.addOnUiThread("page_ready", {}, [](const nlohmann::json&) {
    const gint64 now = g_get_monotonic_time();
    if (replacedAt != 0) {
      g_debug("lock screen drawn by a new page process %lld ms after the vault closed",
              static_cast<long long>((now - replacedAt) / 1000));
      replacedAt = 0;
    } else {
      g_debug("first screen drawn %lld ms after start", static_cast<long long>((now - startTime()) / 1000));
    }
    return nlohmann::json(nullptr);
  });
}

}  // namespace zandrel::host
