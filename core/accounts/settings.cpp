/*
 * Holds the settings as one JSON object and reads typed values out of it on demand. A stored
 * record is laid over the defaults in fromStored, and later changes go through patched, which
 * returns a new object and leaves the present one as it was. Unknown fields pass through both
 * untouched, while the getters absorb missing or mistyped values.
 */
#include "accounts/settings.h"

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

nlohmann::ordered_json defaultSettingsJson() {
  return {{"vaultTimeout", 15},         {"timeoutAction", "lock"}, {"theme", "dark"},
          {"clearClipboard", 0},        {"showIcons", true},       {"pinLockOnRestart", true},
          {"defaultUriMatch", nullptr}, {"showTotpOnList", true},  {"generator", defaultGenerator()}};
}

// Shallow: a nested object in the source replaces the target's whole. Keys already present keep
// their position and new ones are appended.
void overwriteFields(nlohmann::ordered_json& target, const nlohmann::json& source) {
  for (auto it = source.begin(); it != source.end(); ++it) target[it.key()] = it.value();
}

template <class T>
T fieldOr(const nlohmann::ordered_json& json, const char* name, T fallback) {
  // A field of the wrong type counts as missing, for example a timeout stored as text or null
  // gives the fallback. The fallbacks passed in below repeat the values of defaultSettingsJson, so
  // change both together.
  auto it = json.find(name);
  if (it == json.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    return fallback;
  }
}

}  // namespace

Settings::Settings() : json_(defaultSettingsJson()) {}

Settings Settings::fromStored(const nlohmann::json& stored) {
  Settings settings;
  if (!stored.is_object()) return settings;
  overwriteFields(settings.json_, stored);
  auto storedGenerator = stored.find("generator");
  nlohmann::ordered_json generator = defaultGenerator();
  if (storedGenerator != stored.end() && storedGenerator->is_object()) overwriteFields(generator, *storedGenerator);
  // The overwrite above has already copied the stored generator whole, perhaps without some groups
  // or not even as an object. Rebuilding it from the defaults restores them: a stored
  // {"password":{"length":20}} keeps that group as it is and gains the default type, passphrase
  // and username.
  settings.json_["generator"] = std::move(generator);
  return settings;
}

// Unlike fromStored, no generator defaults are merged in: a generator in the patch replaces the
// present one completely. A patch that is not an object changes nothing.
Settings Settings::patched(const nlohmann::json& patch) const {
  Settings next = *this;
  if (patch.is_object()) overwriteFields(next.json_, patch);
  return next;
}

int Settings::vaultTimeout() const { return fieldOr(json_, "vaultTimeout", 15); }
// The type is spelled out because a bare literal would deduce a character pointer.
std::string Settings::timeoutAction() const { return fieldOr<std::string>(json_, "timeoutAction", "lock"); }
std::string Settings::theme() const { return fieldOr<std::string>(json_, "theme", "dark"); }
int Settings::clearClipboard() const { return fieldOr(json_, "clearClipboard", 0); }
bool Settings::showIcons() const { return fieldOr(json_, "showIcons", true); }
bool Settings::pinLockOnRestart() const { return fieldOr(json_, "pinLockOnRestart", true); }
bool Settings::showTotpOnList() const { return fieldOr(json_, "showTotpOnList", true); }

std::optional<int> Settings::defaultUriMatch() const {
  auto it = json_.find("defaultUriMatch");
  // The default is null, which is read as no choice made.
  if (it == json_.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

// Throws if the field is absent, which can happen only with a record passed to the JSON
// constructor. The reference lives no longer than this object.
const nlohmann::ordered_json& Settings::generator() const { return json_.at("generator"); }

}  // namespace zandrel
