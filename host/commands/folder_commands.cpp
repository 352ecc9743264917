// Adding, renaming and deleting folders.
#include "accounts/app_store.h"
#include "commands/host_commands.h"
#include "vault/vault_actions.h"

namespace zandrel::host {

using nlohmann::json;

void registerFolderCommands(CommandTable& table, AppStore& store) {
  table.addOnWorker(
      "folder_save", {optional("id", ArgType::String), required("name", ArgType::String)}, [&store](const json& args) {
        return json{{"id", VaultActions(store).saveFolder(optionalTextArg(args, "id"), textArg(args, "name"))}};
      });
  table.addOnWorker("folder_delete", {required("id", ArgType::String)}, [&store](const json& args) {
    VaultActions(store).deleteFolder(textArg(args, "id"));
    return json(nullptr);
  });
}

}  // namespace zandrel::host
