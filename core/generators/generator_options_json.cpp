/*
 * Reads stored generator settings leniently and runs the generator they describe. Each group of
 * the JSON object is looked up on its own and each member falls back to its default, so one
 * damaged entry costs only itself and reading goes on. The resulting options then go to
 * generateValue, which picks the generator by the mode passed in.
 */
#include "generators/generator_options_json.h"

#include <nlohmann/json.hpp>

#include "generators/passphrase_generator.h"
#include "generators/password_generator.h"
#include "generators/username_generator.h"

namespace zandrel {

namespace {

using nlohmann::json;

// A member of the stored group when it has the wanted JSON type, else the default.
template <class T>
T member(const json& group, const char* key, T fallback) {
  if (!group.is_object()) return fallback;
  auto found = group.find(key);
  if (found == group.end()) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    return found->is_boolean() ? found->get<bool>() : fallback;
  } else if constexpr (std::is_same_v<T, int>) {
    // JSON booleans do not count as numbers here, so true never turns into a length of 1.
    if (!found->is_number()) return fallback;
    const double number = found->get<double>();
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined. Fractions are cut, so 14.9 reads as 14, while 1e9 gives the default. Whether the
    // number suits its option is not decided here.
    return number >= -1e6 && number <= 1e6 ? static_cast<int>(number) : fallback;
  } else {
    return found->is_string() ? found->get<std::string>() : fallback;
  }
}

// Returns a reference into `generator`, which must outlive it, or to a static null value that is
// valid after the call. Null is not an object, so each member read from it takes its default.
const json& group(const json& generator, const char* key) {
  static const json none;
  if (!generator.is_object()) return none;
  auto found = generator.find(key);
  return found == generator.end() ? none : *found;
}

PasswordOptions passwordOptions(const json& stored) {
  const PasswordOptions defaults;
  // The values are matched to the struct by position. Their order must follow the declaration in
  // generator_options.h, since two swapped booleans would still compile.
  return {member(stored, "length", defaults.length),         member(stored, "uppercase", defaults.uppercase),
          member(stored, "lowercase", defaults.lowercase),   member(stored, "numbers", defaults.numbers),
          member(stored, "special", defaults.special),       member(stored, "minNumbers", defaults.minNumbers),
          member(stored, "minSpecial", defaults.minSpecial), member(stored, "avoidAmbiguous", defaults.avoidAmbiguous)};
}

PassphraseOptions passphraseOptions(const json& stored) {
  const PassphraseOptions defaults;
  return {member(stored, "numWords", defaults.numWords), member(stored, "wordSeparator", defaults.wordSeparator),
          member(stored, "capitalize", defaults.capitalize), member(stored, "includeNumber", defaults.includeNumber)};
}

// Names match exactly, including case; an unknown one becomes Word, the same as a missing one.
UsernameType usernameTypeFromName(const std::string& name) {
  if (name == "subaddress") return UsernameType::Subaddress;
  if (name == "catchall") return UsernameType::Catchall;
  return UsernameType::Word;
}

UsernameOptions usernameOptions(const json& stored) {
  const UsernameOptions defaults;
  return {usernameTypeFromName(member(stored, "type", std::string("word"))),
          member(stored, "capitalize", defaults.capitalize), member(stored, "includeNumber", defaults.includeNumber),
          member(stored, "email", defaults.email), member(stored, "domain", defaults.domain)};
}

}  // namespace

GeneratorType generatorTypeFromName(std::string_view name) {
  if (name == "passphrase") return GeneratorType::Passphrase;
  if (name == "username") return GeneratorType::Username;
  return GeneratorType::Password;
}

GeneratorOptions generatorOptionsFromJson(const json& generator) {
  // The type is a plain string, not a group, but the same lookup serves: a missing one comes back
  // as null, fails the string test and ends as Password.
  const json& type = group(generator, "type");
  return {generatorTypeFromName(type.is_string() ? type.get<std::string>() : std::string()),
          passwordOptions(group(generator, "password")), passphraseOptions(group(generator, "passphrase")),
          usernameOptions(group(generator, "username"))};
}

// `mode` alone decides what is generated; options.type is not consulted, so a caller can ask for
// another kind without changing the settings.
SecureString generateValue(const GeneratorOptions& options, GeneratorType mode, std::string_view accountEmail) {
  switch (mode) {
    case GeneratorType::Passphrase:
      return generatePassphrase(options.passphrase);
    case GeneratorType::Username: {
      UsernameOptions username = options.username;
      // The account's address only fills a gap, and only in the local copy, so the caller's
      // options stay as they were.
      if (username.email.empty()) username.email = std::string(accountEmail);
      const std::string value = generateUsername(username);
      return SecureString(value.begin(), value.end());
    }
    case GeneratorType::Password:
      break;
  }
  // Reached by the Password case, and by any enum value outside the three cases, so the function
  // returns a value on every path.
  return generatePassword(options.password);
}

}  // namespace zandrel
