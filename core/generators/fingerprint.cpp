#include "generators/fingerprint.h"

#include "crypto/digest.h"
#include "crypto/kdf.h"
#include "generators/eff_word_list.h"

namespace zandrel {
namespace {

// ceil(64 bits / log2(7776)): enough words for 64 bits of the key's hash.
constexpr int kWordCount = 5;

// Divides the big-endian number in place and returns the remainder.
std::uint32_t divideInPlace(Bytes& number, std::uint32_t divisor) {
  std::uint32_t remainder = 0;
  for (std::uint8_t& byte : number) {
    const std::uint32_t value = (remainder << 8) | byte;
    byte = static_cast<std::uint8_t>(value / divisor);
    remainder = value % divisor;
  }
  return remainder;
}

}  // namespace

std::string fingerprintPhrase(std::string_view userId, ByteView publicKey) {
  Bytes number = hkdfExpand(sha256(publicKey), asBytes(userId), 32);
  const auto wordCount = static_cast<std::uint32_t>(kEffLargeWordList.size());
  std::string phrase;
  for (int i = 0; i < kWordCount; ++i) {
    if (i > 0) phrase.push_back('-');
    phrase += kEffLargeWordList[divideInPlace(number, wordCount)];
  }
  return phrase;
}

}  // namespace zandrel
