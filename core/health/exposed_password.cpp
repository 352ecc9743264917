/*
 * Hashes a password, asks the range service about the start of the digest and searches the answer
 * locally for the rest. exposedCount makes the request and checks its status, then hands the body
 * to countInRangeAnswer, which needs no network and can be tested alone. The digest is upper-cased
 * first because the suffixes are compared exactly.
 */
#include "health/exposed_password.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "crypto/digest.h"
#include "crypto/encoding.h"

namespace zandrel {
namespace {

// A SHA-1 digest has 40 hexadecimal characters, so 5 go into the URL and 35 are left to compare.
constexpr std::size_t kPrefixLength = 5;

// Lines are split at '\n', so this also removes the '\r' of a "\r\n" ending.
std::string_view trimmed(std::string_view text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string upperHexSha1(std::string_view password) {
  std::string hex = toHex(sha1(asBytes(password)));
  std::transform(hex.begin(), hex.end(), hex.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return hex;
}

}  // namespace

// Trailing slashes are dropped because the lookup adds "/range/" itself. The client is held by
// reference and must outlive this object.
ExposedPasswordCheck::ExposedPasswordCheck(HttpClient& http, std::string baseUrl)
    : http_(http), baseUrl_(std::move(baseUrl)) {
  while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
}

std::uint64_t ExposedPasswordCheck::exposedCount(std::string_view password) const {
  // Kept in a named variable because the views of prefix and suffix point into it.
  const std::string digest = upperHexSha1(password);
  const std::string_view prefix = std::string_view(digest).substr(0, kPrefixLength);
  const HttpResponse response = http_.send({"GET", baseUrl_ + "/range/" + std::string(prefix), {}, {}});
  if (response.status < 200 || response.status > 299) throw std::runtime_error("Could not reach Have I Been Pwned");
  const std::string_view body(reinterpret_cast<const char*>(response.body.data()), response.body.size());
  return countInRangeAnswer(body, std::string_view(digest).substr(kPrefixLength));
}

std::uint64_t countInRangeAnswer(std::string_view answer, std::string_view suffix) {
  while (!answer.empty()) {
    const std::size_t end = answer.find('\n');
    const std::string_view line = trimmed(answer.substr(0, end));
    // Without a further '\n' the line took all the rest, and the emptied answer ends the loop.
    answer = end == std::string_view::npos ? std::string_view() : answer.substr(end + 1);

    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || line.substr(0, colon) != suffix) continue;
    const std::string_view digits = line.substr(colon + 1);
    // from_chars leaves this at 0 when no number follows the colon.
    std::uint64_t count = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), count);
    return count;
  }
  return 0;
}

}  // namespace zandrel
