// The generators as the generator screen, its dialog and the item form use them. Values are made
// in the core from the options stored in the settings; the page saves options with
// `update_settings` and only reads what it shows.
#include "accounts/app_core.h"
#include "commands/host_commands.h"
#include "generators/generator_options_json.h"
#include "generators/ssh_key.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

std::string accountEmail(const AppState& state) { return state.account ? state.account->email : std::string(); }

void registerValueCommands(CommandTable& table, AppStore& store, GeneratorHistoryActions& history) {
  table.addOnWorker("generate", {required("mode", ArgType::String)}, [&store](const json& args) {
    const AppState state = store.snapshot();
    const SecureString value = generateValue(generatorOptionsFromJson(state.settings.generator()),
                                             generatorTypeFromName(textArg(args, "mode")), accountEmail(state));
    return json(std::string(value.begin(), value.end()));
  });
  table.addOnWorker("generator_history_add", {required("value", ArgType::String)}, [&history](const json& args) {
    history.add(textArg(args, "value"));
    return json::object();
  });
  table.addOnWorker("generator_history_clear", {}, [&history](const json&) {
    history.clear();
    return json::object();
  });
}

void registerSshKeyCommands(CommandTable& table) {
  table.addOnWorker("ssh_key_generate", {}, [](const json&) {
    const SshKeyMaterial key = generateSshKey();
    return json{{"privateKey", std::string(key.privateKey.begin(), key.privateKey.end())},
                {"publicKey", key.publicKey},
                {"keyFingerprint", key.keyFingerprint}};
  });
  table.addOnUiThread("ssh_fingerprint", {required("publicKey", ArgType::String)},
                      [](const json& args) { return json(sshFingerprint(textArg(args, "publicKey"))); });
}

}  // namespace

void registerGeneratorCommands(CommandTable& table, AppCore& core) {
  registerValueCommands(table, core.store(), core.generatorHistory());
  registerSshKeyCommands(table);
}

}  // namespace zandrel::host
