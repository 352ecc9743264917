/*
 * Turns the application state into the JSON the page draws from. Both entry points end in
 * addField, which maps one field name to one key of the output object, so a partial update and the
 * full state give a field the same form. Values are copied out one by one, which keeps the key
 * material of an account record from slipping through when that record gains a member.
 */
#include "accounts/page_state.h"

#include <string>

namespace zandrel {
namespace {

nlohmann::ordered_json pageAccount(const std::optional<AccountRecord>& account) {
  // Becomes a JSON null, so the page sees "account": null when nobody is signed in, not a missing
  // key.
  if (!account) return nullptr;
  nlohmann::ordered_json json = summaryToJson(summaryOf(*account));
  // The explicit conversion gives both branches a common type; an account that has not synced gets
  // null here.
  json["lastSync"] = account->lastSync ? nlohmann::ordered_json(*account->lastSync) : nullptr;
  // Tells whether a wrapped key exists without passing it on. A PIN kept only in memory reads as
  // false, because PinUnlock::setPin clears this record field in that case.
  json["hasPersistentPin"] = account->pinProtectedUserKey.has_value();
  json["biometricUnlock"] = account->biometricUnlock;
  return json;
}

nlohmann::ordered_json pageToasts(const std::vector<ToastRecord>& toasts) {
  auto json = nlohmann::ordered_json::array();
  for (const auto& toast : toasts) json.push_back({{"id", toast.id}, {"message", toast.message}, {"kind", toast.kind}});
  return json;
}

nlohmann::ordered_json pageHistory(const GeneratorHistory& history) {
  auto json = nlohmann::ordered_json::array();
  for (const auto& entry : history) json.push_back({{"value", std::string(entry.value)}, {"date", entry.date}});
  return json;
}

// A name that matches no branch adds nothing and raises no error, so a new field needs a branch
// here before the page can receive it.
void addField(nlohmann::ordered_json& out, const AppState& state, std::string_view name) {
  if (name == field::Status) {
    out["status"] = state.status;
  } else if (name == field::Account) {
    out["account"] = pageAccount(state.account);
  } else if (name == field::Accounts) {
    // Starting from an empty array makes an empty account list arrive as [] and not as null.
    out["accounts"] = nlohmann::ordered_json::array();
    for (const auto& summary : state.accounts) out["accounts"].push_back(summaryToJson(summary));
  } else if (name == field::AddingAccount) {
    out["addingAccount"] = state.addingAccount;
  } else if (name == field::Ring || name == field::Vault) {
    // Either name yields the same number, so asking for both still leaves one entry. That is why
    // pageState lists just the vault.
    out["vaultRevision"] = state.vaultRevision;
  } else if (name == field::Syncing) {
    out["syncing"] = state.syncing;
  } else if (name == field::Settings) {
    out["settings"] = state.settings.json();
  } else if (name == field::GeneratorHistory) {
    out["generatorHistory"] = pageHistory(state.generatorHistory);
  } else if (name == field::Toasts) {
    out["toasts"] = pageToasts(state.toasts);
  } else if (name == field::LastActivity) {
    out["lastActivity"] = state.lastActivity;
  }
}

}  // namespace

nlohmann::ordered_json pageFields(const AppState& state, const std::vector<std::string_view>& fields) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (auto name : fields) addField(out, state, name);
  return out;
}

nlohmann::ordered_json pageState(const AppState& state) {
  return pageFields(state,
                    {field::Status, field::Account, field::Accounts, field::AddingAccount, field::Vault, field::Syncing,
                     field::Settings, field::GeneratorHistory, field::Toasts, field::LastActivity});
}

}  // namespace zandrel
