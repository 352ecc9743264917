#pragma once
// A small reader for command lines of the form `command [positionals] [--options]`. Options may
// come in any order and anywhere; "--name value" and "--name=value" are the same; everything after
// a lone "--" is positional. Read the options first, then the positionals: until an option has
// been taken, its value still looks like a positional.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zandrel::cli {

// A mistake in how the tool was called; the caller prints the usage hint with it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Arguments {
 public:
  explicit Arguments(const std::vector<std::string>& arguments);

  bool flag(std::string_view name);
  // "--name" gives true and "--no-name" false; the last one given wins; nothing when neither.
  std::optional<bool> toggle(std::string_view name);
  // The last value given for the option.
  std::optional<std::string> value(std::string_view name);
  std::vector<std::string> values(std::string_view name);
  std::optional<std::int64_t> integer(std::string_view name, std::int64_t min, std::int64_t max);

  std::optional<std::string> positional();
  std::string requirePositional(std::string_view what);
  // The first argument, which must be a positional (a sub-command such as "password").
  std::string requireFirst(std::string_view what);
  // Throws UsageError naming the first argument nobody asked for.
  void expectNoMore() const;

 private:
  struct Token {
    std::string text;
    bool literal = false;  // came after "--"
  };
  bool isOption(const Token& token) const { return !token.literal && token.text.starts_with("--"); }

  std::vector<Token> tokens_;
};

}  // namespace zandrel::cli
