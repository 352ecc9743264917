// One-time codes of the items on screen. The page names items, never authenticator keys: the keys
// stay in the core and only the current codes cross the bridge; a protected item has none until the
// master password was typed for it.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "commands/vault_access.h"
#include "generators/totp.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// The current code of an item's authenticator key; null when it has none, a marker when the key
// gives no code.
json totpAnswer(const CipherView* item, const RepromptPasses& passes) {
  if (!item || !item->login || item->login->totp.empty() || !passes.passed(*item)) return nullptr;
  const auto code = generateTotp(item->login->totp);
  if (!code) return {{"invalid", true}};
  return {{"code", code->code}, {"period", code->period}, {"remaining", code->remaining}};
}

}  // namespace

void registerTotpCommands(CommandTable& table, AppCore& core) {
  table.addOnUiThread("totp_codes", {required("ids", ArgType::Array)}, [&core](const json& args) {
    const auto vault = unlockedVault(core.store());
    json codes = json::object();
    for (const auto& id : textListArg(args, "ids"))
      codes[id] = totpAnswer(vault->vault().findCipher(id), core.reprompts());
    return codes;
  });
}

}  // namespace zandrel::host
