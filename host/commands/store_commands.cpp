#include "commands/host_commands.h"

namespace zandrel::host {

void registerStoreCommands(CommandTable& table) {
  // Placeholder until the core's AppStore is wired in: with no store there is no account, so the
  // page shows the signed-out screens. The real snapshot (status, account, settings...) replaces
  // this handler and then pushes `store` events on every change.
  table.addOnUiThread("store_snapshot", {}, [](const nlohmann::json&) {
    return nlohmann::json{{"status", "loggedOut"}};
  });
}

}  // namespace zandrel::host
