/*
 * Holds the settings record as JSON and guards what a patch may bring in: settingsPatchProblem
 * judges it, patched merges it, and typed getters read the result. Merging does no checking
 * itself, so the check has to come first. Stored records go through fromStored instead, which lays
 * them over the defaults; most getters fall back to a default when a field is missing or has an
 * unusable type.
 */
#include "accounts/settings.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace zandrel {
namespace {

nlohmann::ordered_json defaultGenerator() {
  return {
      {"type", "password"},
      {"password",
       {{"length", 14},
        {"uppercase", true},
        {"lowercase", true},
        {"numbers", true},
        {"special", false},
        {"minNumbers", 1},
        {"minSpecial", 0},
        {"avoidAmbiguous", false}}},
      {"passphrase", {{"numWords", 6}, {"wordSeparator", "-"}, {"capitalize", false}, {"includeNumber", false}}},
      {"username", {{"type", "word"}, {"capitalize", false}, {"includeNumber", false}, {"email", ""}, {"domain", ""}}}};
}

// The keys here are also the list of known settings: settingsPatchProblem refuses a name missing
// from it, so a new setting needs an entry here and a rule in isAllowed.
nlohmann::ordered_json defaultSettingsJson() {
  return {{"vaultTimeout", 15},         {"timeoutAction", "lock"}, {"theme", "dark"},
          {"clearClipboard", 0},        {"showIcons", true},       {"pinLockOnRestart", true},
          {"defaultUriMatch", nullptr}, {"showTotpOnList", true},  {"generator", defaultGenerator()}};
}

// Replaces whole values and does not merge inside them: a patch of
// {"generator":{"type":"username"}} drops the other generator groups. The source must be an
// object, since array elements have no keys.
void overwriteFields(nlohmann::ordered_json& target, const nlohmann::json& source) {
  for (auto it = source.begin(); it != source.end(); ++it) target[it.key()] = it.value();
}

template <class T>
T fieldOr(const nlohmann::ordered_json& json, const char* name, T fallback) {
  auto it = json.find(name);
  if (it == json.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    return fallback;
  }
}

// Read as 64 bits so that 4294967301 is refused and not narrowed to 5. A float such as 15.0 is
// refused by its type.
bool isOneOf(const nlohmann::json& value, std::initializer_list<int> choices) {
  if (!value.is_number_integer()) return false;
  const auto number = value.get<std::int64_t>();
  return std::find(choices.begin(), choices.end(), number) != choices.end();
}

bool isOneOf(const nlohmann::json& value, std::initializer_list<std::string_view> choices) {
  return value.is_string() && std::find(choices.begin(), choices.end(), value.get<std::string>()) != choices.end();
}

// Checks shape only: an absent type or group is fine, so {} passes, and fields inside a group,
// such as length, are not looked at.
bool isGenerator(const nlohmann::json& value) {
  if (!value.is_object()) return false;
  const auto type = value.find("type");
  if (type != value.end() && !isOneOf(*type, {"password", "passphrase", "username"})) return false;
  for (const char* group : {"password", "passphrase", "username"}) {
    const auto found = value.find(group);
    if (found != value.end() && !found->is_object()) return false;
  }
  return true;
}

// Each field the settings record has, with the values it may take.
bool isAllowed(const std::string& name, const nlohmann::json& value) {
  if (name == "vaultTimeout") return isOneOf(value, {1, 5, 15, 30, 60, 240, 0, -1, -2});
  if (name == "timeoutAction") return isOneOf(value, {"lock", "logout"});
  if (name == "theme") return isOneOf(value, {"dark", "light", "system"});
  if (name == "clearClipboard") return isOneOf(value, {0, 10, 20, 30, 60, 120, 300});
  if (name == "showIcons" || name == "pinLockOnRestart" || name == "showTotpOnList") return value.is_boolean();
  if (name == "defaultUriMatch") return value.is_null() || isOneOf(value, {1, 2, 3, 4, 5});
  return name == "generator" && isGenerator(value);
}

}  // namespace

std::optional<std::string> settingsPatchProblem(const nlohmann::json& patch) {
  if (!patch.is_object()) return "Settings must be a JSON object";
  const nlohmann::ordered_json defaults = defaultSettingsJson();
  // Stops at the first problem. nlohmann::json walks keys in sorted order, so with theme and
  // clearClipboard both wrong, clearClipboard is the one reported.
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    if (!defaults.contains(it.key())) return "Unknown setting: " + it.key();
    if (!isAllowed(it.key(), it.value())) return "The setting " + it.key() + " cannot be " + it.value().dump();
  }
  return std::nullopt;
}

Settings::Settings() : json_(defaultSettingsJson()) {}

Settings Settings::fromStored(const nlohmann::json& stored) {
  Settings settings;
  if (!stored.is_object()) return settings;
  overwriteFields(settings.json_, stored);
  // The overwrite above put the stored generator in whole, so it is rebuilt from the defaults. A
  // stored {"type":"passphrase","password":{"length":20}} keeps that type and a password group
  // holding only length, while passphrase and username come from the defaults.
  auto storedGenerator = stored.find("generator");
  nlohmann::ordered_json generator = defaultGenerator();
  if (storedGenerator != stored.end() && storedGenerator->is_object()) overwriteFields(generator, *storedGenerator);
  settings.json_["generator"] = std::move(generator);
  return settings;
}

Settings Settings::patched(const nlohmann::json& patch) const {
  Settings next = *this;
  if (patch.is_object()) overwriteFields(next.json_, patch);
  return next;
}

int Settings::vaultTimeout() const { return fieldOr(json_, "vaultTimeout", 15); }
std::string Settings::timeoutAction() const { return fieldOr<std::string>(json_, "timeoutAction", "lock"); }
std::string Settings::theme() const { return fieldOr<std::string>(json_, "theme", "dark"); }
int Settings::clearClipboard() const { return fieldOr(json_, "clearClipboard", 0); }
bool Settings::showIcons() const { return fieldOr(json_, "showIcons", true); }
bool Settings::pinLockOnRestart() const { return fieldOr(json_, "pinLockOnRestart", true); }
bool Settings::showTotpOnList() const { return fieldOr(json_, "showTotpOnList", true); }

std::optional<int> Settings::defaultUriMatch() const {
  auto it = json_.find("defaultUriMatch");
  if (it == json_.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

// The at call throws when the key is missing. The defaults and fromStored put it there; a record
// given to the JSON constructor must bring its own.
const nlohmann::ordered_json& Settings::generator() const { return json_.at("generator"); }

}  // namespace zandrel
