/*
 * Builds one random username from the options: a switch on the type picks a tagged e-mail address,
 * a random mailbox at a domain, or a random word. Both address kinds draw on the same random tag
 * and give empty text when their input lacks what they need.
 */
#include "generators/username_generator.h"

#include <cstdio>
#include <string_view>

#include "generators/random_choice.h"
#include "generators/unicode_text.h"

namespace zandrel {

namespace {

constexpr std::string_view kTagAlphabet = "abcdefghijklmnopqrstuvwxyz1234567890";
constexpr int kTagLength = 8;

std::string randomTag() {
  std::string tag;
  for (int i = 0; i < kTagLength; ++i) tag.push_back(randomCharOf(kTagAlphabet));
  return tag;
}

std::string subaddress(const std::string& email) {
  // The first '@' splits the address, so "a@b@c" keeps "@b@c" behind the tag. At position 0 there
  // is no local part to tag.
  const std::size_t at = email.find('@');
  if (at == std::string::npos || at == 0) return {};
  return email.substr(0, at) + "+" + randomTag() + email.substr(at);
}

std::string catchall(std::string_view domain) {
  domain = trimWhiteSpace(domain);
  // Trimming has to come first, or the '@' of "  @example.org" would not be at the front. One '@'
  // is dropped, no more.
  if (domain.starts_with('@')) domain.remove_prefix(1);
  if (domain.empty()) return {};
  return randomTag() + "@" + std::string(domain);
}

std::string randomWordUsername(const UsernameOptions& options) {
  std::string word(randomWord());
  if (options.capitalize) word[0] = asciiUpper(word[0]);
  if (options.includeNumber) {
    // Room for four digits and the closing null; 7 is written as "0007".
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(randomInt(0, 9999)));
    word += digits;
  }
  return word;
}

}  // namespace

std::string generateUsername(const UsernameOptions& options) {
  switch (options.type) {
    case UsernameType::Subaddress:
      return subaddress(options.email);
    case UsernameType::Catchall:
      return catchall(options.domain);
    case UsernameType::Word:
      break;
  }
  return randomWordUsername(options);
}

}  // namespace zandrel
