/*
 * Recognises which of three key forms a text has and reduces it to one set of parameters. The text
 * is trimmed, then matched by scheme: an otpauth URI goes through the query parser, a steam URI
 * gives fixed Steam settings, and the rest is taken whole as a secret. Unusable optional
 * parameters fall back to defaults instead of rejecting the key, while an empty secret rejects it
 * in each form. Whether the secret is valid base32 is not checked here.
 */
#include "generators/totp_key.h"

#include <limits>

#include "generators/unicode_text.h"
#include "generators/uri_query.h"

namespace zandrel {

namespace {

constexpr std::string_view kOtpauthScheme = "otpauth://";
constexpr std::string_view kSteamScheme = "steam://";
constexpr int kSteamDigits = 5;

// Only the text is lowered, so the prefix must already be lower case or it can never match.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (asciiLower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool equalsIgnoringCase(std::string_view text, std::string_view lowerCaseWord) {
  return text.size() == lowerCaseWord.size() && startsWithIgnoringCase(text, lowerCaseWord);
}

// The leading decimal integer of a parameter (white space and a sign may come first, anything may
// follow the digits); saturates instead of overflowing.
std::optional<std::int64_t> leadingInteger(std::string_view text) {
  text = trimWhiteSpace(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    // Tested before multiplying, because signed overflow is undefined. Once the maximum is reached
    // further digits leave it there, and its negation still fits.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return negative ? -value : value;
}

// Names must match exactly apart from case, so "SHA-256" with a hyphen falls through to SHA-1.
HashAlgorithm algorithmNamed(std::string_view name) {
  const SecureString upper = toUpperCase(name);
  if (upper == "SHA256") return HashAlgorithm::Sha256;
  if (upper == "SHA512") return HashAlgorithm::Sha512;
  return HashAlgorithm::Sha1;
}

std::optional<TotpParams> parseOtpauthUri(std::string_view uri) {
  const std::optional<QueryParameters> query = parseUriQuery(uri);
  if (!query) return std::nullopt;

  TotpParams params;
  // A missing secret becomes an empty one, which parseTotpKey rejects. The value is copied because
  // the query it points into dies with this function.
  params.secret = SecureString(firstQueryValue(*query, "secret").value_or(""));
  if (const auto period = firstQueryValue(*query, "period")) {
    const auto value = leadingInteger(*period);
    // Zero must be kept out, since the period is later used as a divisor.
    if (value && *value > 0) params.period = *value;
  }
  if (const auto digits = firstQueryValue(*query, "digits")) {
    const auto value = leadingInteger(*digits);
    if (value && *value >= 1 && *value <= 10) params.digits = static_cast<int>(*value);
  }
  if (const auto algorithm = firstQueryValue(*query, "algorithm")) params.algorithm = algorithmNamed(*algorithm);
  // Has to come after the digits parameter, so that "encoder=steam&digits=8" still ends up with
  // five characters.
  if (const auto encoder = firstQueryValue(*query, "encoder"); encoder && equalsIgnoringCase(*encoder, "steam")) {
    params.steam = true;
    params.digits = kSteamDigits;
  }
  return params;
}

}  // namespace

std::optional<TotpParams> parseTotpKey(std::string_view text) {
  const std::string_view key = trimWhiteSpace(text);
  if (key.empty()) return std::nullopt;

  std::optional<TotpParams> params;
  if (startsWithIgnoringCase(key, kOtpauthScheme)) {
    params = parseOtpauthUri(key);
  } else if (startsWithIgnoringCase(key, kSteamScheme)) {
    params = TotpParams{SecureString(key.substr(kSteamScheme.size())), 30, kSteamDigits, HashAlgorithm::Sha1, true};
  } else {
    params = TotpParams{SecureString(key)};
  }
  if (params && params->secret.empty()) return std::nullopt;
  return params;
}

}  // namespace zandrel
