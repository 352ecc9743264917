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

void registerItemQueries(CommandTable& table, AppCore& core) {
  table.addOnUiThread("vault_item", {required("id", ArgType::String)}, [&core](const json& args) {
    const auto vault = unlockedVault(core.store());
    const CipherView* item = vault->vault().findCipher(textArg(args, "id"));
    if (!item) return json(nullptr);
    json display = itemDisplayJson(vault->vault(), *item);
    const auto website = launchableUri(*item);
    const auto icon = website ? iconUrl(core.api().serverUrl(), *website) : std::nullopt;
    display["iconUrl"] = icon ? json(*icon) : json(nullptr);
    return display;
  });
  table.addOnUiThread("vault_item_secret", {required("id", ArgType::String), required("name", ArgType::String)},
                      [&core](const json& args) {
                        return json(itemSecret(findItem(core.store(), textArg(args, "id")), textArg(args, "name")));
                      });
}

void registerItemActions(CommandTable& table, AppStore& store, UrlOpener& opener) {
  table.addOnWorker(
      "copy_item_secret",
      {required("id", ArgType::String), required("name", ArgType::String), required("label", ArgType::String)},
      [&store](const json& args) {
        const CipherView item = findItem(store, textArg(args, "id"));
        store.copy(itemSecret(item, textArg(args, "name")), textArg(args, "label"));
        return json::object();
      });
  table.addOnWorker(
      "item_copy", {required("id", ArgType::String), required("field", ArgType::String)}, [&store](const json& args) {
        auto copy = itemCopy(findItem(store, textArg(args, "id")), textArg(args, "field"), store.clock().nowMs());
        if (copy) store.copy(copy->text, copy->label);
        return json(copy.has_value());
      });
  table.addOnWorker("item_launch", {required("id", ArgType::String)}, [&store, &opener](const json& args) {
    auto uri = launchableUri(findItem(store, textArg(args, "id")));
    if (!uri) throw std::runtime_error("This item has no website to open");
    opener.openUrl(launchTarget(*uri));
    return json(nullptr);
  });
  table.addOnWorker("item_toggle_favorite", {required("id", ArgType::String)}, [&store](const json& args) {
    CipherView item = findItem(store, textArg(args, "id"));
    VaultActions(store).toggleFavorite(item);
    return json{{"favorite", !item.favorite}};
  });
  table.addOnWorker("item_delete", {required("id", ArgType::String), required("permanent", ArgType::Boolean)},
                    [&store](const json& args) {
                      VaultActions(store).deleteCipher(textArg(args, "id"), args.at("permanent").get<bool>());
                      return json(nullptr);
                    });
  table.addOnWorker("item_restore", {required("id", ArgType::String)}, [&store](const json& args) {
    VaultActions(store).restoreCipher(textArg(args, "id"));
    return json(nullptr);
  });
}

}  // namespace

void registerItemCommands(CommandTable& table, AppCore& core, UrlOpener& opener) {
  registerItemQueries(table, core);
  registerItemActions(table, core.store(), opener);
}

}  // namespace zandrel::host
