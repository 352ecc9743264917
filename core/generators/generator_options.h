#pragma once
// The options the generators read. Settings keep one `GeneratorOptions` for the whole program;
// the defaults here are the ones a fresh installation starts with.
#include <string>

namespace zandrel {

enum class GeneratorType { Password, Passphrase, Username };

struct PasswordOptions {
  int length = 14;
  bool uppercase = true;
  bool lowercase = true;
  bool numbers = true;
  bool special = false;
  int minNumbers = 1;
  int minSpecial = 0;
  bool avoidAmbiguous = false;
};

struct PassphraseOptions {
  int numWords = 6;
  std::string wordSeparator = "-";
  bool capitalize = false;
  bool includeNumber = false;
};

enum class UsernameType { Word, Subaddress, Catchall };

struct UsernameOptions {
  UsernameType type = UsernameType::Word;
  bool capitalize = false;
  bool includeNumber = false;
  std::string email;
  std::string domain;
};

struct GeneratorOptions {
  GeneratorType type = GeneratorType::Password;
  PasswordOptions password;
  PassphraseOptions passphrase;
  UsernameOptions username;
};

}  // namespace zandrel
