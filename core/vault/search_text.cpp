/*
 * Brings item texts and typed text into the same lower-cased form and looks for one inside the
 * other. A SearchEntry gathers an item's texts once into a single string, which `matches` then
 * scans with a needle already passed through normalizeSearchText. matchesSearch does both steps
 * for one item.
 */
#include "vault/search_text.h"

#include <memory>
#include <stdexcept>

#include <unicode/ucasemap.h>

#include "generators/unicode_text.h"

namespace zandrel {

namespace {

// The root locale gives the default (language-independent) case mapping. ICU functions taking a
// const UCaseMap may share it across threads.
const UCaseMap* rootCaseMap() {
  // A local static is initialised once even when threads arrive together; if opening throws, the
  // next call tries again.
  static const std::unique_ptr<UCaseMap, decltype(&ucasemap_close)> caseMap = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* map = ucasemap_open("", 0, &status);
    if (U_FAILURE(status)) throw std::runtime_error("Case mapping unavailable");
    return std::unique_ptr<UCaseMap, decltype(&ucasemap_close)>(map, &ucasemap_close);
  }();
  return caseMap.get();
}

// Every byte of a non-ASCII character in UTF-8 is 0x80 or above. Without the cast a signed char
// would never reach that value.
bool isAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

std::string lowerCaseText(std::string_view utf8) {
  if (isAscii(utf8)) {
    std::string lower(utf8);
    for (char& c : lower) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
  }
  // Lower-casing can lengthen a text, so there is spare room: 10 bytes get a buffer of 10 + 5 + 4
  // = 19.
  std::string lower(utf8.size() + utf8.size() / 2 + 4, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucasemap_utf8ToLower(rootCaseMap(), lower.data(), static_cast<int32_t>(lower.size()), utf8.data(),
                                          static_cast<int32_t>(utf8.size()), &status);
    // On overflow ICU still reports the full length needed, so the second attempt has exactly
    // enough room.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      lower.assign(static_cast<std::size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status)) return std::string(utf8);
    lower.resize(static_cast<std::size_t>(length));
    return lower;
  }
  return std::string(utf8);
}

std::string normalizeSearchText(std::string_view typed) {
  const std::string lower = lowerCaseText(typed);
  return std::string(trimWhiteSpace(lower));
}

SearchEntry::SearchEntry(const CipherView& item) : id_(item.id) {
  addLowerCased(item.name);
  if (item.login && item.type == CipherType::Login) {
    addLowerCased(item.login->username);
    for (const auto& uri : item.login->uris) addLowerCased(uri.uri);
  }
  if (item.card && item.type == CipherType::Card) {
    addLowerCased(item.card->brand);
    // Kept apart from the other texts because it is matched only from its end: "1234" finds
    // 55501234, "5550" does not.
    cardNumber_ = item.card->number;
  }
  if (item.identity && item.type == CipherType::Identity) {
    for (std::string_view key : {"email", "firstName", "lastName", "company"}) addLowerCased(item.identity->get(key));
  }
  addLowerCased(item.notes);
  for (const auto& field : item.fields) {
    if (field.type == FieldType::Hidden) continue;
    addLowerCased(field.name);
    addLowerCased(field.value);
  }
}

void SearchEntry::addLowerCased(std::string_view text) {
  if (text.empty()) return;
  // "ab" and "c" are stored as "ab", NUL, "c" with ends 2 and 4. The separator stops a needle from
  // matching across two texts.
  if (!texts_.empty()) texts_.push_back('\0');
  texts_ += lowerCaseText(text);
  textEnds_.push_back(texts_.size());
}

bool SearchEntry::matches(std::string_view needle) const {
  if (needle.empty() || needle == id_) return true;
  if (cardNumber_.ends_with(needle)) return true;
  if (needle.find('\0') == std::string_view::npos) return texts_.find(needle) != std::string::npos;
  // A needle holding a NUL could span two texts in the joined form; compare text by text.
  std::size_t begin = 0;
  // With ends 2 and 4 the ranges compared are [0, 2) and [3, 4); the + 1 steps over the separator.
  for (std::size_t end : textEnds_) {
    if (std::string_view(texts_).substr(begin, end - begin).find(needle) != std::string_view::npos) return true;
    begin = end + 1;
  }
  return false;
}

bool matchesSearch(const CipherView& item, std::string_view typed) {
  if (typed.empty()) return true;
  return SearchEntry(item).matches(normalizeSearchText(typed));
}

}  // namespace zandrel
