// The store's actions and queries as bridge commands. Every one that waits (key derivation, the
// server, the disk, the secret store) runs on a worker; store changes reach the page as `store`
// events carrying the changed fields in their page form.
#include "accounts/app_core.h"
#include "accounts/email_address.h"
#include "accounts/master_password_rules.h"
#include "accounts/page_state.h"
#include "accounts/two_factor_methods.h"
#include "api/client_constants.h"
#include "api/server_url.h"
#include "commands/chosen_files.h"
#include "commands/host_commands.h"
#include "generators/password_strength.h"
#include "platform/file_dialogs.h"

namespace zandrel::host {
namespace {

using nlohmann::json;

// The server dialog shows the CA file by its name only; the path stays with the host.
json serverCaFileFields(const ApiClient& api) {
  const auto file = api.serverCaFile();
  return {{"serverCaFileName", file ? json(file->filename().string()) : json(nullptr)},
          {"serverCaFileForRun", api.serverCaFileIsForThisRun()}};
}

// Fields the page shows that are not store fields but follow from them.
json derivedFields(AppCore& core) {
  json fields{
      {"serverUrl", core.api().serverUrl()},
      {"serverUrlInsecure", isInsecureServerAddress(core.api().serverUrl())},
      {"hasBuiltInServer", core.api().hasBuiltInServer()},
      {"canUnlockWithPin", core.pins().canUnlockWithPin()},
      {"rememberedEmail", core.local().rememberedEmail() ? json(*core.local().rememberedEmail()) : json(nullptr)},
      {"clientVersion", std::string(CLIENT_VERSION)},
      {"serverSourceUrl", std::string(SERVER_SOURCE_URL)},
      {"fingerprintHelpUrl", std::string(FINGERPRINT_HELP_URL)},
      {"maxAccounts", kMaxAccounts}};
  fields.update(serverCaFileFields(core.api()));
  return fields;
}

json snapshot(AppCore& core) {
  json state = pageState(core.store().snapshot());
  // `update` replaces keys that already exist, so a derived value wins over a page state field of
  // the same name.
  state.update(derivedFields(core));
  return state;
}

void emitFields(HostEvents& events, json fields) { events.emit("store", {{"fields", std::move(fields)}}); }

// An absent or non-object `twoFactor`, null included, means a first attempt without a code.
// Missing members take defaults: {"token": "123456"} gives provider 0 and remember false. A member
// of the wrong type makes `value` throw, so the login isn't tried.
std::optional<TwoFactorAnswer> twoFactorAnswer(const json& args) {
  auto it = args.find("twoFactor");
  if (it == args.end() || !it->is_object()) return std::nullopt;
  return TwoFactorAnswer{it->value("provider", 0), it->value("token", std::string()), it->value("remember", false)};
}

// A demand for a second step is an ordinary answer, not an error: the page then calls `login`
// again with the same email and password plus `twoFactor`.
json loginAnswer(const LoginOutcome& outcome) {
  if (!outcome.twoFactor) return {{"ok", true}};
  return {{"twoFactorRequired", true},
          {"providers", outcome.twoFactor->providers()},
          {"providerData", outcome.twoFactor->providerData()}};
}

// The two-step methods the sign-in screens can offer, the order they start with one, and what they
// say when the server offers none of them.
json twoFactorMethodsAnswer() {
  // Made an array explicitly, because a default json is null and an empty table would then answer
  // null instead of an empty list.
  json methods = json::array();
  for (const TwoFactorMethod& method : kTwoFactorMethods) {
    methods.push_back({{"type", static_cast<int>(method.type)},
                       {"name", method.name},
                       {"description", method.description},
                       {"inputMode", method.inputMode}});
  }
  json preference = json::array();
  // The same integer form as `type` above, so the page can match each preference to its method.
  for (TwoFactorProviderType type : kTwoFactorPreference) preference.push_back(static_cast<int>(type));
  return {
      {"methods", std::move(methods)}, {"preference", std::move(preference)}, {"unsupported", kUnsupportedTwoFactor}};
}

// The match is exact, so "Argon2id" is refused. It runs while the arguments of `registerAccount`
// are built, so an unknown choice throws before the registration starts.
KdfConfig kdfChoice(const std::string& choice) {
  if (choice == "argon2id") return defaultArgon2idConfig();
  if (choice == "pbkdf2") return defaultKdfConfig();
  throw std::invalid_argument("Unknown key derivation: " + choice);
}

// One store action without an answer of its own.
void addAction(CommandTable& table, std::string name, ArgSchema schema, std::function<void(const json&)> action) {
  // The action lives in the table's handler and is called later on a worker, so whatever it
  // captures by reference must outlive the table. If it throws, the empty object is not returned
  // and the exception passes on to the caller of the handler.
  table.addOnWorker(std::move(name), std::move(schema), [action = std::move(action)](const json& args) {
    action(args);
    return json::object();
  });
}

// The CA file trusted for the server besides the system's. The page names a chosen file by its
// token only; the core reads it as PEM before keeping it, so an unusable file is refused with its
// reason and whatever was stored before stays in force.
void registerServerCaFileCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs, HostEvents& events) {
  auto chosen = std::make_shared<ChosenFiles>();
  // Bundles come under many names (.pem, .crt, .cer, none at all), so the chooser shows every file.
  table.addOnWorker("server_ca_file_choose", {}, [&dialogs, chosen](const json&) {
    const auto path = dialogs.chooseFileToOpen({});
    if (!path) return json(nullptr);
    return json{{"token", chosen->add(*path)}, {"name", path->filename().string()}};
  });
  // For the server address the dialog is saving; without a token that server's file is removed.
  table.addOnWorker("set_server_ca_file", {required("serverUrl", ArgType::String), optional("token", ArgType::String)},
                    [&core, &events, chosen](const json& args) {
                      const auto token = optionalTextArg(args, "token");
                      core.api().setServerCaFile(token ? chosen->find(*token) : std::filesystem::path(),
                                                 textArg(args, "serverUrl"));
                      json fields = serverCaFileFields(core.api());
                      emitFields(events, fields);
                      return fields;
                    });
}

void registerSignInCommands(CommandTable& table, AppCore& core, HostEvents& events) {
  table.addOnWorker("login",
                    {required("email", ArgType::String), required("password", ArgType::String),
                     optional("twoFactor", ArgType::Object)},
                    [&core](const json& args) {
                      return loginAnswer(core.signIn().login(textArg(args, "email"), textArg(args, "password"),
                                                             twoFactorAnswer(args)));
                    });
  // The sign-in screen was left or its two-step prompt cancelled.
  addAction(table, "forget_login", {}, [&core](const json&) { core.signIn().forget(); });
  table.addOnUiThread("two_factor_methods", {}, [](const json&) { return twoFactorMethodsAnswer(); });
  table.addOnUiThread("email_problem", {required("email", ArgType::String)}, [](const json& args) {
    const auto problem = emailAddressProblem(textArg(args, "email"));
    return problem ? json(std::string(*problem)) : json(nullptr);
  });
  table.addOnUiThread("registration_problem",
                      {required("email", ArgType::String), required("password", ArgType::String),
                       required("confirmation", ArgType::String), required("hint", ArgType::String)},
                      [&core](const json& args) {
                        const RegistrationForm form{textArg(args, "email"), textArg(args, "password"),
                                                    textArg(args, "confirmation"), textArg(args, "hint")};
                        const auto problem = registrationProblem(form, core.api().serverUrl());
                        return problem ? json(*problem) : json(nullptr);
                      });
  addAction(table, "send_email_login_code", {required("email", ArgType::String), required("password", ArgType::String)},
            [&core](const json& args) {
              core.signIn().sendEmailLoginCode(textArg(args, "email"), textArg(args, "password"));
            });
  addAction(
      table, "register_account",
      {required("email", ArgType::String), required("name", ArgType::String), required("password", ArgType::String),
       required("hint", ArgType::String), required("kdf", ArgType::String)},
      [&core](const json& args) {
        core.signIn().registerAccount({textArg(args, "email"), textArg(args, "name"), textArg(args, "password"),
                                       textArg(args, "hint"), kdfChoice(textArg(args, "kdf"))});
      });
  addAction(table, "password_hint", {required("email", ArgType::String)},
            [&core](const json& args) { core.signIn().requestPasswordHint(textArg(args, "email")); });
  table.addOnWorker("set_server_url", {required("url", ArgType::String)}, [&core, &events](const json& args) {
    core.api().setServerUrl(textArg(args, "url"));
    const std::string url = core.api().serverUrl();
    // The CA file shown is the new server's own.
    json fields{{"serverUrl", url}, {"serverUrlInsecure", isInsecureServerAddress(url)}};
    fields.update(serverCaFileFields(core.api()));
    emitFields(events, fields);
    return fields;
  });
  addAction(table, "set_remembered_email", {optional("email", ArgType::String)}, [&core, &events](const json& args) {
    auto email = optionalTextArg(args, "email");
    core.local().setRememberedEmail(email);
    emitFields(events, {{"rememberedEmail", email ? json(*email) : json(nullptr)}});
  });
}

void registerLockCommands(CommandTable& table, AppCore& core) {
  // The handlers capture these references, which bind to the core's own objects and not to this
  // function's locals, so they stay valid after it returns for as long as the core lives.
  AppStore& store = core.store();
  PinUnlock& pins = core.pins();
  addAction(table, "unlock_with_password", {required("password", ArgType::String)},
            [&store](const json& args) { store.unlockWithPassword(textArg(args, "password")); });
  addAction(table, "unlock_with_pin", {required("pin", ArgType::String)},
            [&pins](const json& args) { pins.unlockWithPin(textArg(args, "pin")); });
  addAction(table, "unlock_with_biometrics", {}, [&store](const json&) { store.unlockWithBiometrics(); });
  // Registered directly instead of through `addAction`, since the page needs the result of the
  // check, and `addAction` would answer an empty object.
  table.addOnWorker("verify_master_password", {required("password", ArgType::String)},
                    [&store](const json& args) { return json(store.verifyMasterPassword(textArg(args, "password"))); });
  addAction(table, "lock", {}, [&store](const json&) { store.lock(); });
  addAction(table, "logout", {}, [&store](const json&) { store.logout(); });
  addAction(table, "timeout_now", {}, [&store](const json&) { store.timeoutNow(); });
  addAction(table, "touch", {}, [&store](const json&) { store.touch(); });
  addAction(table, "switch_account", {required("userId", ArgType::String)},
            [&store](const json& args) { store.switchAccount(textArg(args, "userId")); });
  addAction(table, "begin_add_account", {}, [&store](const json&) { store.beginAddAccount(); });
  addAction(table, "cancel_add_account", {}, [&store](const json&) { store.cancelAddAccount(); });
}

void registerGeneralCommands(CommandTable& table, AppCore& core) {
  AppStore& store = core.store();
  // The page's first snapshot may ask for the automatic unlock before it is taken, so a start
  // needs one round trip instead of two before its first screen.
  table.addOnWorker("store_snapshot", {optional("autoUnlock", ArgType::Boolean)}, [&core](const json& args) {
    // Tried only from the locked state, so a page asking again while unlocked starts no second
    // unlock. `snapshot` below reads the store afresh and so shows the outcome.
    if (args.value("autoUnlock", false) && core.store().snapshot().status == status::Locked)
      core.store().tryAutoUnlock();
    return snapshot(core);
  });
  addAction(table, "sync", {optional("silent", ArgType::Boolean)},
            [&core](const json& args) { core.sync().sync(args.value("silent", false)); });
  addAction(table, "update_settings", {required("patch", ArgType::Object)},
            [&core](const json& args) { core.settings().updateSettings(args.at("patch")); });
  addAction(table, "toast", {required("message", ArgType::String), optional("kind", ArgType::String)},
            [&store](const json& args) { store.toast(textArg(args, "message"), args.value("kind", "success")); });
  addAction(table, "dismiss_toast", {required("id", ArgType::Integer)},
            [&store](const json& args) { store.dismissToast(args.at("id").get<std::int64_t>()); });
  addAction(
      table, "copy", {required("text", ArgType::String), optional("label", ArgType::String)},
      [&core](const json& args) { core.clipboard().copy(textArg(args, "text"), optionalTextArg(args, "label")); });
  table.addOnWorker("password_strength", {required("password", ArgType::String), optional("inputs", ArgType::Array)},
                    [](const json& args) {
                      std::vector<std::string> inputs;
                      // Entries that are not strings are skipped, not refused: ["ann", 7, null]
                      // passes on just "ann".
                      for (const auto& input : args.value("inputs", json::array())) {
                        if (input.is_string()) inputs.push_back(input.get<std::string>());
                      }
                      auto strength = passwordStrength(textArg(args, "password"), inputs);
                      return json{{"score", strength.score}, {"label", strength.label}, {"bits", strength.bits}};
                    });
}

}  // namespace

void registerStoreCommands(CommandTable& table, AppCore& core, FileDialogs& dialogs, HostEvents& events) {
  registerSignInCommands(table, core, events);
  registerServerCaFileCommands(table, core, dialogs, events);
  registerLockCommands(table, core);
  registerGeneralCommands(table, core);

  core.store().subscribe([&core, &events](const std::vector<std::string_view>& fields) {
    json changed = pageFields(core.store().snapshot(), fields);
    changed["canUnlockWithPin"] = core.pins().canUnlockWithPin();
    emitFields(events, std::move(changed));
  });
}

}  // namespace zandrel::host
