// The exposed-password check of one item. It runs on a worker: it waits for the breach range
// service, and the password it checks never passes through the page.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "vault/item_display.h"

namespace zandrel::host {

using nlohmann::json;

void registerHealthCommands(CommandTable& table, AppCore& core) {
  table.addOnWorker("exposed_count", {required("id", ArgType::String)}, [&core](const json& args) {
    return json(
        core.exposedPasswords().exposedCount(itemSecret(findItem(core.store(), textArg(args, "id")), "password")));
  });
}

}  // namespace zandrel::host
