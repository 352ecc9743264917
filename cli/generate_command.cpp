/*
 * Reads the options for one kind of generated value and prints as many values as asked for. The
 * kind selects which options are read, and these are laid over the defaults of the generator's
 * option struct. The result is a function that holds the finished options and makes a new value on
 * each call. All arguments are checked before the first value is printed.
 */
#include <functional>
#include <string>

#include "commands.h"
#include "generators/passphrase_generator.h"
#include "generators/password_generator.h"
#include "generators/username_generator.h"

namespace zandrel::cli {

namespace {

constexpr std::int64_t kMaxSize = 4096;
constexpr std::int64_t kMaxCount = 10000;

// Leaves the field's default when the option is absent. The range is checked before the cast, so
// max has to fit the type of the field.
template <class Number>
void setIfGiven(Arguments& args, std::string_view name, Number& field, std::int64_t min, std::int64_t max) {
  if (const auto number = args.integer(name, min, max)) field = static_cast<Number>(*number);
}

// The overload for switches: "--numbers" sets true, "--no-numbers" false, and neither keeps the
// default.
void setIfGiven(Arguments& args, std::string_view name, bool& field) {
  if (const auto on = args.toggle(name)) field = *on;
}

PasswordOptions passwordOptions(Arguments& args) {
  PasswordOptions options;
  setIfGiven(args, "--length", options.length, 0, kMaxSize);
  setIfGiven(args, "--uppercase", options.uppercase);
  setIfGiven(args, "--lowercase", options.lowercase);
  setIfGiven(args, "--numbers", options.numbers);
  setIfGiven(args, "--special", options.special);
  setIfGiven(args, "--min-numbers", options.minNumbers, 0, kMaxSize);
  setIfGiven(args, "--min-special", options.minSpecial, 0, kMaxSize);
  if (args.flag("--avoid-ambiguous")) options.avoidAmbiguous = true;
  return options;
}

PassphraseOptions passphraseOptions(Arguments& args) {
  PassphraseOptions options;
  setIfGiven(args, "--words", options.numWords, 0, kMaxSize);
  if (auto separator = args.value("--separator")) options.wordSeparator = std::move(*separator);
  if (args.flag("--capitalize")) options.capitalize = true;
  if (args.flag("--include-number")) options.includeNumber = true;
  return options;
}

UsernameType usernameType(const std::string& name) {
  if (name == "word") return UsernameType::Word;
  if (name == "subaddress") return UsernameType::Subaddress;
  if (name == "catchall") return UsernameType::Catchall;
  throw UsageError("--type is word, subaddress or catchall, not \"" + name + "\"");
}

UsernameOptions usernameOptions(Arguments& args) {
  UsernameOptions options;
  if (const auto type = args.value("--type")) options.type = usernameType(*type);
  if (auto email = args.value("--email")) options.email = std::move(*email);
  if (auto domain = args.value("--domain")) options.domain = std::move(*domain);
  if (args.flag("--capitalize")) options.capitalize = true;
  if (args.flag("--include-number")) options.includeNumber = true;
  return options;
}

// The options are read in the lambda's capture, thus once, when the function is built. That has to
// happen before expectNoMore, or valid options would be reported as unknown; args itself is not
// kept.
std::function<std::string()> generatorFor(const std::string& kind, Arguments& args) {
  if (kind == "password") {
    return [options = passwordOptions(args)] { return std::string(generatePassword(options)); };
  }
  if (kind == "passphrase") {
    return [options = passphraseOptions(args)] { return std::string(generatePassphrase(options)); };
  }
  if (kind == "username") {
    return [options = usernameOptions(args)] {
      std::string username = generateUsername(options);
      // The call was well formed but lacks an input, such as a catchall without its domain, so
      // this is not a UsageError; the tests expect exit status 1 here and 2 for a wrong call.
      if (username.empty()) throw std::runtime_error("Enter the required fields");
      return username;
    };
  }
  throw UsageError("generate makes a password, passphrase or username, not \"" + kind + "\"");
}

}  // namespace

// The kind must be taken first, while it is still the front token. Options of another kind stay
// unread: "generate password --words 3" ends in expectNoMore.
int runGenerate(Arguments& args, const Output& out) {
  const std::string kind = args.requireFirst("what to generate (password, passphrase or username)");
  const std::int64_t count = args.integer("--count", 1, kMaxCount).value_or(1);
  const auto generate = generatorFor(kind, args);
  args.expectNoMore();
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string value = generate();
    out.emit({{"value", value}}, value);
  }
  return 0;
}

}  // namespace zandrel::cli
