#include "generators/passphrase_generator.h"

#include <algorithm>
#include <vector>

#include "generators/random_choice.h"
#include "generators/unicode_text.h"

namespace zandrel {

namespace {

constexpr int kMinimumWords = 3;
constexpr int kMaximumWords = 20;

}  // namespace

SecureString generatePassphrase(const PassphraseOptions& options) {
  const int wordCount = std::clamp(options.numWords, kMinimumWords, kMaximumWords);
  std::vector<SecureString> words;
  words.reserve(static_cast<std::size_t>(wordCount));
  for (int i = 0; i < wordCount; ++i) {
    SecureString word(randomWord());
    if (options.capitalize) word[0] = asciiUpper(word[0]);
    words.push_back(std::move(word));
  }
  if (options.includeNumber) {
    words[randomIndex(words.size())].push_back(static_cast<char>('0' + randomInt(0, 9)));
  }

  SecureString passphrase;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) passphrase += options.wordSeparator;
    passphrase += words[i];
  }
  return passphrase;
}

}  // namespace zandrel
