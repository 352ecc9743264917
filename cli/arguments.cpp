/*
 * Splits a command line into tokens and lets a command take out the ones it knows. Each read
 * removes what it matched from the shared token list, so reading the same option twice finds
 * nothing the second time. What is left after the last read was not understood, and expectNoMore
 * turns it into an error. Mistakes are thrown as UsageError.
 */
#include "arguments.h"

#include <charconv>

namespace zandrel::cli {

Arguments::Arguments(const std::vector<std::string>& arguments) {
  bool literal = false;
  for (const std::string& argument : arguments) {
    // The first "--" is dropped and marks the tokens after it as literal; a second one is kept as
    // a positional.
    if (!literal && argument == "--") {
      literal = true;
      continue;
    }
    tokens_.push_back({argument, literal});
  }
}

bool Arguments::flag(std::string_view name) {
  const auto removed =
      std::erase_if(tokens_, [&](const Token& token) { return isOption(token) && token.text == name; });
  return removed > 0;
}

std::optional<bool> Arguments::toggle(std::string_view name) {
  // Cuts the leading "--" from the name, which callers must include: "--special" gives
  // "--no-special".
  const std::string negated = "--no-" + std::string(name.substr(2));
  std::optional<bool> result;
  std::erase_if(tokens_, [&](const Token& token) {
    if (!isOption(token) || (token.text != name && token.text != negated)) return false;
    result = token.text == name;
    return true;
  });
  return result;
}

// Takes out all occurrences, so an earlier duplicate is not left behind for expectNoMore to
// report.
std::optional<std::string> Arguments::value(std::string_view name) {
  std::vector<std::string> all = values(name);
  if (all.empty()) return std::nullopt;
  return all.back();
}

std::vector<std::string> Arguments::values(std::string_view name) {
  const std::string withEquals = std::string(name) + "=";
  std::vector<std::string> found;
  // The index moves on only when nothing was erased, because an erase shifts the next token into
  // place i.
  for (std::size_t i = 0; i < tokens_.size();) {
    const Token& token = tokens_[i];
    if (isOption(token) && token.text.starts_with(withEquals)) {
      found.push_back(token.text.substr(withEquals.size()));
      tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (isOption(token) && token.text == name) {
      if (i + 1 == tokens_.size()) throw UsageError(std::string(name) + " needs a value");
      // The next token is taken whatever it looks like, so "--separator --x" gives "--x". It is
      // copied before the erase, which invalidates the token reference.
      found.push_back(tokens_[i + 1].text);
      tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(i),
                    tokens_.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else {
      ++i;
    }
  }
  return found;
}

std::optional<std::int64_t> Arguments::integer(std::string_view name, std::int64_t min, std::int64_t max) {
  const std::optional<std::string> text = value(name);
  if (!text) return std::nullopt;
  std::int64_t number = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, number);
  // Parsing must reach the end of the text: "12a" stops at the "a" and is refused, as are an empty
  // value and one too large for 64 bits.
  if (text->empty() || error != std::errc() || stop != end || number < min || number > max) {
    throw UsageError(std::string(name) + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not \"" + *text + "\"");
  }
  return number;
}

std::optional<std::string> Arguments::positional() {
  for (auto it = tokens_.begin(); it != tokens_.end(); ++it) {
    if (isOption(*it)) continue;
    std::string text = std::move(it->text);
    tokens_.erase(it);
    return text;
  }
  return std::nullopt;
}

std::string Arguments::requirePositional(std::string_view what) {
  std::optional<std::string> text = positional();
  if (!text) throw UsageError("missing " + std::string(what));
  return *text;
}

// Does not skip options as positional does. In "generate --length 5 password" skipping would take
// the 5 as the kind.
std::string Arguments::requireFirst(std::string_view what) {
  if (tokens_.empty() || isOption(tokens_.front())) throw UsageError("missing " + std::string(what));
  std::string text = std::move(tokens_.front().text);
  tokens_.erase(tokens_.begin());
  return text;
}

void Arguments::expectNoMore() const {
  if (tokens_.empty()) return;
  const Token& first = tokens_.front();
  throw UsageError((isOption(first) ? "unknown option " : "unexpected argument ") + std::string("\"") + first.text +
                   "\"");
}

}  // namespace zandrel::cli
