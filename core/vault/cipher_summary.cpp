/*
 * Derives what a list shows or opens for an item: its type labels, subtitle, launchable website,
 * host name and icon address. Two separate ideas of an address are at work. Launching uses a light
 * test on the start of the text, while host names are cut out of the URL by hostOfAddress and then
 * normalised and checked by toAsciiHost. websiteHost supplies a missing scheme before that step;
 * iconUrl goes through httpHostOf, which refuses texts without one. Apart from the IDNA handle,
 * created once and reused, nothing is kept between calls.
 */
#include "vault/cipher_summary.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <unicode/uidna.h>

#include "generators/unicode_text.h"

namespace zandrel {

namespace {

// The cast matters: std::isalpha is undefined for negative values, which the bytes of non-ASCII
// UTF-8 are where char is signed.
bool isAsciiLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isAsciiAlnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The size test comes first because std::equal reads as many characters from text as prefix has.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Looks at the very first character, so callers trim before asking.
bool hasHttpScheme(std::string_view text) {
  return startsWithIgnoringCase(text, "http://") || startsWithIgnoringCase(text, "https://");
}

// A run of letters, digits and hyphens, a dot, and at least two letters.
bool startsLikeHostName(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size() && (isAsciiAlnum(text[position]) || text[position] == '-')) ++position;
  if (position == 0 || position >= text.size() || text[position] != '.') return false;
  std::size_t letters = 0;
  while (position + 1 + letters < text.size() && isAsciiLetter(text[position + 1 + letters])) ++letters;
  return letters >= 2;
}

// The last `count` code points of a UTF-8 text, or none when it has fewer.
std::optional<std::string_view> lastCodePoints(std::string_view text, std::size_t count) {
  // Walks backwards from the end, one code point per round.
  std::size_t start = text.size();
  for (std::size_t taken = 0; taken < count; ++taken) {
    if (start == 0) return std::nullopt;
    // Steps back one byte, then on over continuation bytes (10xxxxxx) to the lead byte, so a
    // multi-byte character is never cut in half.
    --start;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  }
  return text.substr(start);
}

std::string joinNonEmpty(std::initializer_list<std::string_view> parts, std::string_view separator) {
  std::string joined;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

std::string_view trimControlAndSpace(std::string_view text) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
  // trimmed as if they were control characters.
  auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!text.empty() && isTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && isTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// Host names go through IDNA (UTS #46, as browsers do), which also lower-cases them.
std::optional<std::string> toAsciiHost(std::string_view host) {
  // Opened on the first call and shared by later ones; C++ makes this initialisation thread-safe.
  // If opening fails the null result is kept too, and each call then returns none.
  static const std::unique_ptr<UIDNA, decltype(&uidna_close)> idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* created = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status);
    return std::unique_ptr<UIDNA, decltype(&uidna_close)>(U_SUCCESS(status) ? created : nullptr, &uidna_close);
  }();
  if (!idna) return std::nullopt;
  // Punycode can be longer than the UTF-8 input, hence the spare room. Should it still not fit,
  // ICU reports a failing status and the host is refused.
  std::string ascii(host.size() * 4 + 64, '\0');
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = uidna_nameToASCII_UTF8(idna.get(), host.data(), static_cast<int32_t>(host.size()), ascii.data(),
                                          static_cast<int32_t>(ascii.size()), &info, &status);
  // Hyphen placement and label length are not enforced by address parsers.
  const uint32_t ignored = UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
                           UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_EMPTY_LABEL;
  // ICU reports problems in two places: status for a failed call, info.errors for a name that
  // breaks the rules. Both must be checked, with the ignored bits masked out.
  if (U_FAILURE(status) || (info.errors & ~ignored) != 0 || length <= 0) return std::nullopt;
  ascii.resize(static_cast<std::size_t>(length));
  // Only what a name in the DNS can hold: letters, digits, hyphens and dots. Anything else in
  // that place is no host name, and whatever text it is must not travel to the icon service.
  const bool dnsName =
      std::all_of(ascii.begin(), ascii.end(), [](char c) { return isAsciiAlnum(c) || c == '-' || c == '.'; });
  if (!dnsName) return std::nullopt;
  return ascii;
}

// The host name of an address that carries a scheme, or none when it has none.
std::optional<std::string> hostOfAddress(std::string_view address) {
  // The address must contain "://": the result of find is used unchecked. Both callers see to it,
  // websiteHost by adding a scheme and httpHostOf by requiring one.
  const std::size_t schemeEnd = address.find("://");
  std::string_view authority = address.substr(schemeEnd + 3);
  authority = authority.substr(0, authority.find_first_of("/?#\\"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.starts_with('[')) return std::nullopt;  // an IPv6 literal has no host name
  if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    std::string_view port = authority.substr(colon + 1);
    // The length limit is tested first, so std::stoul sees at most five digits and cannot
    // overflow: 65535 passes and 65536 does not. An empty port, as in "mail.example:", is
    // accepted.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        (!port.empty() && std::stoul(std::string(port)) > 65535)) {
      return std::nullopt;
    }
    authority = authority.substr(0, colon);
  }
  if (authority.empty()) return std::nullopt;
  return toAsciiHost(authority);
}

// Only an address written with an http or https scheme gives a host for the icon service.
std::optional<std::string> httpHostOf(std::string_view website) {
  const std::string_view address = trimControlAndSpace(website);
  if (!hasHttpScheme(address)) return std::nullopt;
  return hostOfAddress(address);
}

}  // namespace

std::optional<std::string> websiteHost(std::string_view website) {
  std::string address(trimControlAndSpace(website));
  if (address.find("://") == std::string::npos) address = "https://" + address;
  return hostOfAddress(address);
}

const CipherTypeLabels* cipherTypeLabels(CipherType type) {
  auto found = std::find_if(kCipherTypeLabels.begin(), kCipherTypeLabels.end(),
                            [&](const CipherTypeLabels& labels) { return labels.type == type; });
  // Points into the constant table, so it stays valid for the whole run and must not be freed.
  return found == kCipherTypeLabels.end() ? nullptr : &*found;
}

bool hasAuthenticatorKey(const CipherView& item) {
  return item.type == CipherType::Login && item.login && !item.login->totp.empty();
}

std::string cipherSubtitle(const CipherView& item) {
  switch (item.type) {
    case CipherType::Login:
      return item.login ? item.login->username : std::string();
    case CipherType::Card: {
      if (!item.card) return {};
      // Fewer than four characters give none, and the subtitle is then the brand alone.
      // "4111111111111111" gives "*1111".
      auto lastFour = lastCodePoints(item.card->number, 4);
      // The joined views may point at the temporary "*1111" text, which lives until the end of
      // this statement; joinNonEmpty copies it into its result before then.
      return joinNonEmpty({item.card->brand, lastFour ? "*" + std::string(*lastFour) : std::string()}, ", ");
    }
    case CipherType::Identity: {
      if (!item.identity) return {};
      std::string name = joinNonEmpty({item.identity->get("firstName"), item.identity->get("lastName")}, " ");
      // The email stands in only when both names are blank.
      return name.empty() ? std::string(item.identity->get("email")) : name;
    }
    case CipherType::SshKey:
      return item.sshKey ? item.sshKey->keyFingerprint : std::string();
    case CipherType::SecureNote:
      break;
  }
  // Reached by secure notes, and by a type value outside the enum.
  return {};
}

std::optional<std::string> launchableUri(const CipherView& item) {
  if (item.type != CipherType::Login || !item.login) return std::nullopt;
  for (const auto& entry : item.login->uris) {
    std::string_view uri = trimWhiteSpace(entry.uri);
    // Websites keep their stored order, so the first fit wins even when a later one has a full
    // scheme.
    if (hasHttpScheme(uri) || startsLikeHostName(uri)) return std::string(uri);
  }
  return std::nullopt;
}

// Does not trim; it expects text such as launchableUri returns, where the outer white space is
// already gone.
std::string launchTarget(std::string_view uri) {
  return hasHttpScheme(uri) ? std::string(uri) : "https://" + std::string(uri);
}

std::optional<std::string> iconUrl(std::string_view serverUrl, std::string_view website) {
  auto host = httpHostOf(website);
  // A name without a dot, such as "localhost", gets no icon.
  if (!host || host->find('.') == std::string::npos) return std::nullopt;
  while (serverUrl.ends_with('/')) serverUrl.remove_suffix(1);
  return std::string(serverUrl) + "/icons/" + *host + "/icon.png";
}

}  // namespace zandrel
