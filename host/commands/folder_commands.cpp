// The vault's folders: listing them for the folders screen, adding, renaming and deleting.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "vault/vault_actions.h"

namespace zandrel::host {

using nlohmann::json;

void registerFolderCommands(CommandTable& table, AppCore& core) {
  AppStore& store = core.store();
  VaultActions& actions = core.vaultActions();
  // In the vault's own order, which is the order of their names.
  table.addOnUiThread("folder_list", {}, [&store](const json&) {
    json folders = json::array();
    for (const FolderView& folder : unlockedVault(store)->vault().folders)
      folders.push_back({{"id", folder.id}, {"name", folder.name}});
    return folders;
  });
  table.addOnWorker("folder_save", {optional("id", ArgType::String), required("name", ArgType::String)},
                    [&actions](const json& args) {
                      return json{{"id", actions.saveFolder(optionalTextArg(args, "id"), textArg(args, "name"))}};
                    });
  table.addOnWorker("folder_delete", {required("id", ArgType::String)}, [&actions](const json& args) {
    actions.deleteFolder(textArg(args, "id"));
    return json(nullptr);
  });
}

}  // namespace zandrel::host
