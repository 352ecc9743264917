// One item by id: its details without the secrets its rows keep masked, one secret when the user
// presses Show, and the item's actions (copy, launch, favourite, delete, restore). Copies and
// launches happen here, so the page never holds an item's secrets to copy or launch it. A protected
// item gives nothing of itself but the fact that it asks for the master password until the user
// typed it for that item (`item_reprompt`).
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "platform/url_opener.h"
#include "vault/cipher_summary.h"
#include "vault/item_copy.h"
#include "vault/item_display.h"
#include "vault/vault_actions.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// What the item view may show of a protected item before the master password was typed for it.
json repromptRequiredAnswer(const CipherView& item) {
  return {{"id", item.id}, {"reprompt", static_cast<int>(item.reprompt)}, {"repromptRequired", true}};
}

void registerItemQueries(CommandTable& table, AppCore& core) {
  table.addOnUiThread("vault_item", {required("id", ArgType::String)}, [&core](const json& args) {
    const auto vault = unlockedVault(core.store());
    const CipherView* item = vault->vault().findCipher(textArg(args, "id"));
    if (!item) return json(nullptr);
    if (!core.reprompts().passed(*item)) return repromptRequiredAnswer(*item);
    json display = itemDisplayJson(vault->vault(), *item);
    const auto website = launchableUri(*item);
    const auto icon = website ? iconUrl(core.api().accountServerUrl(), *website) : std::nullopt;
    display["iconUrl"] = icon ? json(*icon) : json(nullptr);
    return display;
  });
  table.addOnUiThread("vault_item_secret", {required("id", ArgType::String), required("name", ArgType::String)},
                      [&core](const json& args) {
                        const CipherView item = findRevealableItem(core.store(), core.reprompts(), textArg(args, "id"));
                        return json(itemSecret(item, textArg(args, "name")));
                      });
  // Checked on a worker: the master password goes through the account's key derivation.
  table.addOnWorker("item_reprompt", {required("id", ArgType::String), required("password", ArgType::String)},
                    [&core](const json& args) {
                      const CipherView item = findItem(core.store(), textArg(args, "id"));
                      return json(core.reprompts().pass(item.id, textArg(args, "password")));
                    });
}

// The username is no secret of a protected item: the list shows it, and copying it asks nothing.
bool copyNeedsReprompt(std::string_view field) { return field != "username"; }

void registerItemActions(CommandTable& table, AppCore& core, UrlOpener& opener) {
  AppStore& store = core.store();
  const RepromptPasses& passes = core.reprompts();
  VaultActions& actions = core.vaultActions();
  ClipboardCopy& clipboard = core.clipboard();
  table.addOnWorker(
      "copy_item_secret",
      {required("id", ArgType::String), required("name", ArgType::String), required("label", ArgType::String)},
      [&store, &passes, &clipboard](const json& args) {
        const CipherView item = findRevealableItem(store, passes, textArg(args, "id"));
        clipboard.copy(itemSecret(item, textArg(args, "name")), textArg(args, "label"));
        return json::object();
      });
  table.addOnWorker("item_copy", {required("id", ArgType::String), required("field", ArgType::String)},
                    [&store, &passes, &clipboard](const json& args) {
                      const std::string field = textArg(args, "field");
                      const CipherView item = copyNeedsReprompt(field)
                                                  ? findRevealableItem(store, passes, textArg(args, "id"))
                                                  : findItem(store, textArg(args, "id"));
                      auto copy = itemCopy(item, field, store.clock().nowMs());
                      if (copy) clipboard.copy(copy->text, copy->label);
                      return json(copy.has_value());
                    });
  table.addOnWorker("item_launch", {required("id", ArgType::String)}, [&store, &opener](const json& args) {
    auto uri = launchableUri(findItem(store, textArg(args, "id")));
    if (!uri) throw std::runtime_error("This item has no website to open");
    opener.openUrl(launchTarget(*uri));
    return json(nullptr);
  });
  table.addOnWorker("item_toggle_favorite", {required("id", ArgType::String)}, [&store, &actions](const json& args) {
    CipherView item = findItem(store, textArg(args, "id"));
    actions.toggleFavorite(item);
    return json{{"favorite", !item.favorite}};
  });
  table.addOnWorker("item_delete", {required("id", ArgType::String), required("permanent", ArgType::Boolean)},
                    [&store, &passes, &actions](const json& args) {
                      const CipherView item = findRevealableItem(store, passes, textArg(args, "id"));
                      actions.deleteCipher(item.id, args.at("permanent").get<bool>());
                      return json(nullptr);
                    });
  table.addOnWorker("item_restore", {required("id", ArgType::String)}, [&actions](const json& args) {
    actions.restoreCipher(textArg(args, "id"));
    return json(nullptr);
  });
}

}  // namespace

void registerItemCommands(CommandTable& table, AppCore& core, UrlOpener& opener) {
  registerItemQueries(table, core);
  registerItemActions(table, core, opener);
}

}  // namespace zandrel::host
