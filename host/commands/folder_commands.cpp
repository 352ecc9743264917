// Adding, renaming and deleting folders.
#include "commands/host_commands.h"
#include "vault/vault_actions.h"

namespace zandrel::host {

using nlohmann::json;

void registerFolderCommands(CommandTable& table, VaultActions& actions) {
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
