// Moving items into organisations and between an organisation's collections.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "vault/vault_actions.h"

namespace zandrel::host {

using nlohmann::json;

void registerOrganizationCommands(CommandTable& table, AppCore& core) {
  AppStore& store = core.store();
  VaultActions& actions = core.vaultActions();
  table.addOnWorker("move_to_organization",
                    {required("id", ArgType::String), required("organizationId", ArgType::String),
                     required("collectionIds", ArgType::Array)},
                    [&store, &actions](const json& args) {
                      actions.moveToOrganization(findItem(store, textArg(args, "id")), textArg(args, "organizationId"),
                                                 textListArg(args, "collectionIds"));
                      return json::object();
                    });
  table.addOnWorker("update_collections", {required("id", ArgType::String), required("collectionIds", ArgType::Array)},
                    [&store, &actions](const json& args) {
                      actions.updateCollections(findItem(store, textArg(args, "id")),
                                                textListArg(args, "collectionIds"));
                      return json::object();
                    });
}

}  // namespace zandrel::host
