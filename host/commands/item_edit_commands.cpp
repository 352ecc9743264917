// The item form's commands. Opening the form is one query answering everything it draws; saving
// hands the edited fields back, and the core lays them over the item as stored, so whatever the
// form does not show never makes the round trip through the page.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "vault/item_form.h"
#include "vault/item_form_save.h"
#include "vault/item_form_start.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

ItemFormRequest formRequest(const json& args) {
  ItemFormRequest request;
  request.id = optionalTextArg(args, "id").value_or("");
  request.clone = optionalTextArg(args, "clone").value_or("");
  const auto type = args.find("type");
  if (type != args.end() && type->is_number_integer()) request.type = type->get<int>();
  request.folderId = optionalTextArg(args, "folderId");
  request.organizationId = optionalTextArg(args, "organizationId");
  request.collectionId = optionalTextArg(args, "collectionId");
  return request;
}

// The owner select names the user's own vault after the account's address.
std::string ownerLabel(const AppState& state) {
  return state.account && !state.account->email.empty() ? state.account->email : "Me";
}

// A protected item opens for editing or cloning only once the master password was typed for it;
// until then the form learns which item asks, and nothing of it.
std::optional<json> repromptRequired(const VaultData& vault, const ItemFormRequest& request,
                                     const RepromptPasses& passes) {
  const std::string& sourceId = request.id.empty() ? request.clone : request.id;
  const CipherView* source = sourceId.empty() ? nullptr : vault.findCipher(sourceId);
  if (!source || passes.passed(*source)) return std::nullopt;
  return json{{"repromptRequired", true}, {"id", source->id}};
}

json formAnswer(AppStore& store, const RepromptPasses& passes, const json& args) {
  const auto vault = unlockedVault(store);
  const AppState state = store.snapshot();
  const ItemFormRequest request = formRequest(args);
  if (auto refusal = repromptRequired(vault->vault(), request, passes)) return *refusal;
  const auto start = startItemForm(vault->vault(), request, state.settings.defaultUriMatch());
  if (!start) return nullptr;
  json answer = itemFormChoices(vault->vault());
  answer["item"] = itemFormJson(start->item);
  answer["collectionIds"] = start->collectionIds;
  answer["ownerLabel"] = ownerLabel(state);
  return answer;
}

}  // namespace

void registerItemEditCommands(CommandTable& table, AppCore& core) {
  table.addOnUiThread("item_form",
                      {optional("id", ArgType::String), optional("clone", ArgType::String),
                       optional("type", ArgType::Integer), optional("folderId", ArgType::String),
                       optional("organizationId", ArgType::String), optional("collectionId", ArgType::String)},
                      [&core](const json& args) { return formAnswer(core.store(), core.reprompts(), args); });
  table.addOnWorker("item_save", {required("item", ArgType::Object), required("collectionIds", ArgType::Array)},
                    [&core](const json& args) {
                      // An edit could switch the re-prompt off and so open the item to anyone.
                      const auto id = optionalTextArg(args.at("item"), "id");
                      if (id && !id->empty()) findRevealableItem(core.store(), core.reprompts(), *id);
                      const CipherView saved = saveItemForm(core.vaultStore(), core.vaultActions(), args.at("item"),
                                                            textListArg(args, "collectionIds"));
                      return json{{"id", saved.id}};
                    });
  // The form's password may not be saved yet, so the check takes the text rather than an item.
  table.addOnWorker("password_exposed_count", {required("password", ArgType::String)}, [&core](const json& args) {
    return json(core.exposedPasswords().exposedCount(textArg(args, "password")));
  });
}

}  // namespace zandrel::host
