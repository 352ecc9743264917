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

// Calls `visit` with each text of the item the search box looks into, hidden fields left out.
void forEachSearchText(const CipherView& item, const auto& visit) {
  visit(item.name);
  if (item.login && item.type == CipherType::Login) {
    visit(item.login->username);
    for (const auto& uri : item.login->uris) visit(uri.uri);
  }
  if (item.card && item.type == CipherType::Card) visit(item.card->brand);
  if (item.identity && item.type == CipherType::Identity) {
    for (std::string_view key : {"email", "firstName", "lastName", "company"}) visit(item.identity->get(key));
  }
  visit(item.notes);
  for (const auto& field : item.fields) {
    if (field.type == FieldType::Hidden) continue;
    visit(field.name);
    visit(field.value);
  }
}

bool cardNumberEndsWith(const CipherView& item, std::string_view needle) {
  return item.card && item.type == CipherType::Card && item.card->number.ends_with(needle);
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

SearchEntry::SearchEntry(const CipherView& item) {
  forEachSearchText(item, [this](std::string_view text) {
    if (text.empty()) return;
    if (!texts_.empty()) texts_.push_back('\0');
    texts_ += lowerCaseText(text);
  });
  // Held for as long as the vault is open, 10,000 of them in a large vault.
  texts_.shrink_to_fit();
}

bool SearchEntry::matches(const CipherView& item, std::string_view needle) const {
  if (needle.empty() || needle == item.id || cardNumberEndsWith(item, needle)) return true;
  if (needle.find('\0') == std::string_view::npos) return texts_.find(needle) != std::string::npos;
  // A needle holding a NUL could span two texts in the joined form; compare text by text.
  bool found = false;
  forEachSearchText(item, [&](std::string_view text) {
    found = found || (!text.empty() && lowerCaseText(text).find(needle) != std::string::npos);
  });
  return found;
}

bool matchesSearch(const CipherView& item, std::string_view typed) {
  if (typed.empty()) return true;
  return SearchEntry(item).matches(item, normalizeSearchText(typed));
}

}  // namespace zandrel
