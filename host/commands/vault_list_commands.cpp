// The vault screen's commands: list slices and sidebar counts computed by the core's index, and
// the per-item actions by id, so the page never holds an item's secrets to copy or launch it.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "platform/url_opener.h"
#include "vault/cipher_summary.h"
#include "vault/item_copy.h"
#include "vault/vault_actions.h"
#include "vault/vault_list_page.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// The longest slice one call answers: a screenful many times over, never the whole of a large vault.
constexpr std::int64_t kMaxRowsPerCall = 500;

std::string textOr(const json& args, const char* name, std::string fallback = {}) {
  return optionalTextArg(args, name).value_or(std::move(fallback));
}

std::size_t boundedCount(const json& args, const char* name, std::int64_t maximum) {
  const std::int64_t value = args.at(name).get<std::int64_t>();
  if (value < 0 || value > maximum) {
    throw std::invalid_argument(std::string(name) + " must be between 0 and " + std::to_string(maximum));
  }
  return static_cast<std::size_t>(value);
}

// A list slice is an in-memory query of a fraction of a millisecond: answered on the UI thread it
// goes back to the page in the same turn of the main loop, instead of waiting a second time behind
// whatever the loop is drawing, which is what a search keystroke feels.
void registerQueries(CommandTable& table, AppStore& store) {
  table.addOnUiThread(
      "vault_list",
      {optional("scope", ArgType::String), optional("filter", ArgType::String), optional("search", ArgType::String),
       required("offset", ArgType::Integer), required("limit", ArgType::Integer)},
      [&store](const json& args) {
        auto vault = unlockedVault(store);
        VaultQuery query = parseVaultQuery(textOr(args, "scope", "all"), textOr(args, "filter"), textOr(args, "search"),
                                           vault->vault());
        return json(vaultListPage(*vault, query, boundedCount(args, "offset", INT32_MAX),
                                  boundedCount(args, "limit", kMaxRowsPerCall)));
      });
  table.addOnWorker("vault_sidebar", {optional("scope", ArgType::String)}, [&store](const json& args) {
    auto vault = unlockedVault(store);
    return json(vaultSidebar(*vault, parseVaultScope(textOr(args, "scope", "all"), vault->vault())));
  });
}

void registerItemActions(CommandTable& table, AppCore& core, UrlOpener& opener) {
  AppStore& store = core.store();
  VaultActions& actions = core.vaultActions();
  ClipboardCopy& clipboard = core.clipboard();
  const Clock& clock = store.clock();
  table.addOnWorker("item_copy", {required("id", ArgType::String), required("field", ArgType::String)},
                    [&store, &clock, &clipboard](const json& args) {
                      auto copy = itemCopy(findItem(store, textArg(args, "id")), textArg(args, "field"), clock.nowMs());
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
                    [&actions](const json& args) {
                      actions.deleteCipher(textArg(args, "id"), args.at("permanent").get<bool>());
                      return json(nullptr);
                    });
  table.addOnWorker("item_restore", {required("id", ArgType::String)}, [&actions](const json& args) {
    actions.restoreCipher(textArg(args, "id"));
    return json(nullptr);
  });
}

void registerFolderActions(CommandTable& table, VaultActions& actions) {
  table.addOnWorker("folder_save", {optional("id", ArgType::String), required("name", ArgType::String)},
                    [&actions](const json& args) {
                      return json{{"id", actions.saveFolder(optionalTextArg(args, "id"), textArg(args, "name"))}};
                    });
  table.addOnWorker("folder_delete", {required("id", ArgType::String)}, [&actions](const json& args) {
    actions.deleteFolder(textArg(args, "id"));
    return json(nullptr);
  });
}

}  // namespace

void registerVaultListCommands(CommandTable& table, HostServices& services) {
  AppStore& store = services.core.store();
  registerQueries(table, store);
  registerItemActions(table, services.core, services.urlOpener);
  registerFolderActions(table, services.core.vaultActions());
}

}  // namespace zandrel::host
