// One item by id: its details without the secrets its rows keep masked, one secret when the user
// presses Show, and the item's actions (copy, launch, favourite, delete, restore). Copies and
// launches happen here, so the page never holds an item's secrets to copy or launch it.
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

// Both handlers capture core by reference, so it must outlive the table.
void registerItemQueries(CommandTable& table, AppCore& core) {
  table.addOnUiThread("vault_item", {required("id", ArgType::String)}, [&core](const json& args) {
    const auto vault = unlockedVault(core.store());
    // The item is a pointer into the vault, so the vault stays in a local until the answer is
    // built.
    const CipherView* item = vault->vault().findCipher(textArg(args, "id"));
    // An id the vault does not hold is answered with null rather than an error.
    if (!item) return json(nullptr);
    json display = itemDisplayJson(vault->vault(), *item);
    const auto website = launchableUri(*item);
    // An icon needs a website first, and iconUrl may still give nothing. Either way the key is
    // set, to null, so the page can read iconUrl without testing for it.
    const auto icon = website ? iconUrl(core.api().accountServerUrl(), *website) : std::nullopt;
    display["iconUrl"] = icon ? json(*icon) : json(nullptr);
    return display;
  });
  table.addOnUiThread("vault_item_secret", {required("id", ArgType::String), required("name", ArgType::String)},
                      [&core](const json& args) {
                        return json(itemSecret(findItem(core.store(), textArg(args, "id")), textArg(args, "name")));
                      });
}

// The three locals are references to objects the core hands out. Handlers capturing them reach
// those objects and not the locals, so core and opener must outlive the table.
void registerItemActions(CommandTable& table, AppCore& core, UrlOpener& opener) {
  AppStore& store = core.store();
  VaultActions& actions = core.vaultActions();
  ClipboardCopy& clipboard = core.clipboard();
  table.addOnWorker(
      "copy_item_secret",
      {required("id", ArgType::String), required("name", ArgType::String), required("label", ArgType::String)},
      [&store, &clipboard](const json& args) {
        // The secret goes from the item to the clipboard within this handler. The page supplies
        // the label and gets back an empty object.
        const CipherView item = findItem(store, textArg(args, "id"));
        clipboard.copy(itemSecret(item, textArg(args, "name")), textArg(args, "label"));
        return json::object();
      });
  table.addOnWorker("item_copy", {required("id", ArgType::String), required("field", ArgType::String)},
                    [&store, &clipboard](const json& args) {
                      auto copy =
                          itemCopy(findItem(store, textArg(args, "id")), textArg(args, "field"), store.clock().nowMs());
                      // With nothing to copy the clipboard is left as it was and the answer is
                      // false. The label comes from itemCopy here, not from the page.
                      if (copy) clipboard.copy(copy->text, copy->label);
                      return json(copy.has_value());
                    });
  table.addOnWorker("item_launch", {required("id", ArgType::String)}, [&store, &opener](const json& args) {
    auto uri = launchableUri(findItem(store, textArg(args, "id")));
    // The page sends an id and never an address, so an item without a launchable one has to fail
    // here, before the opener is called.
    if (!uri) throw std::runtime_error("This item has no website to open");
    opener.openUrl(launchTarget(*uri));
    return json(nullptr);
  });
  table.addOnWorker("item_toggle_favorite", {required("id", ArgType::String)}, [&store, &actions](const json& args) {
    CipherView item = findItem(store, textArg(args, "id"));
    actions.toggleFavorite(item);
    // The answer is the opposite of the flag on the item read above: false there is answered as
    // true.
    return json{{"favorite", !item.favorite}};
  });
  table.addOnWorker("item_delete", {required("id", ArgType::String), required("permanent", ArgType::Boolean)},
                    [&actions](const json& args) {
                      // Deleting and restoring pass the id straight to the actions, without
                      // looking the item up here first.
                      actions.deleteCipher(textArg(args, "id"), args.at("permanent").get<bool>());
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
