// The settings screen: the account's own changes (name, PIN, master password, deletion), its
// fingerprint phrase, the server's version and the links into the account's web vault. Settings
// themselves are saved with `update_settings`.
#include "accounts/app_core.h"
#include "api/misc.h"
#include "commands/host_commands.h"
#include "platform/url_opener.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// The web vault's pages the settings screen links to, by the name the page asks for. Only these:
// the page never hands over an address of its own.
std::string webVaultPage(const std::string& page) {
  if (page == "vault") return "";
  if (page == "twoStepLogin") return "/#/settings/security/two-factor";
  throw std::invalid_argument("Unknown web vault page: " + page);
}

void registerAccountCommands(CommandTable& table, AccountActions& actions) {
  table.addOnWorker("profile_save", {required("name", ArgType::String)}, [&actions](const json& args) {
    actions.updateProfile(textArg(args, "name"));
    return json::object();
  });
  table.addOnWorker("pin_enable", {required("pin", ArgType::String), required("lockOnRestart", ArgType::Boolean)},
                    [&actions](const json& args) {
                      actions.enablePin(textArg(args, "pin"), args.at("lockOnRestart").get<bool>());
                      return json::object();
                    });
  table.addOnWorker("pin_disable", {}, [&actions](const json&) {
    actions.disablePin();
    return json::object();
  });
  table.addOnWorker("master_password_change",
                    {required("current", ArgType::String), required("next", ArgType::String),
                     required("confirmation", ArgType::String), required("hint", ArgType::String)},
                    [&actions](const json& args) {
                      actions.changeMasterPassword({textArg(args, "current"), textArg(args, "next"),
                                                    textArg(args, "confirmation"), textArg(args, "hint")});
                      return json::object();
                    });
  table.addOnWorker("account_delete", {required("password", ArgType::String)}, [&actions](const json& args) {
    actions.deleteAccount(textArg(args, "password"));
    return json::object();
  });
  table.addOnWorker("fingerprint_phrase", {}, [&actions](const json&) {
    const auto phrase = actions.fingerprintPhrase();
    return phrase ? json(*phrase) : json(nullptr);
  });
}

}  // namespace

void registerSettingsCommands(CommandTable& table, AppCore& core, UrlOpener& opener) {
  registerAccountCommands(table, core.accountActions());
  table.addOnWorker("server_version", {}, [&core](const json&) {
    const auto version = api::serverVersion(core.api());
    return version ? json(*version) : json(nullptr);
  });
  table.addOnWorker("web_vault_open", {required("page", ArgType::String)}, [&core, &opener](const json& args) {
    const auto account = core.store().activeAccount();
    const std::string base = core.api().webVaultUrl(account ? std::optional(account->serverUrl) : std::nullopt);
    opener.openUrl(base + webVaultPage(textArg(args, "page")));
    return json(nullptr);
  });
}

}  // namespace zandrel::host
