// The vault list: slices of rows and the sidebar's counts, computed by the core's index so the page
// holds only the rows on screen.
#include "accounts/app_store.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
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

}  // namespace

void registerVaultListCommands(CommandTable& table, AppStore& store) {
  // A list slice is an in-memory query of a fraction of a millisecond: answered on the UI thread
  // it goes back to the page in the same turn of the main loop, instead of waiting a second time
  // behind whatever the loop is drawing, which is what a search keystroke feels.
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

}  // namespace zandrel::host
