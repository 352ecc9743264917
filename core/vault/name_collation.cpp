/*
 * Turns names into ICU sort keys for the user's locale. The locale is read from the environment,
 * the constructor opens a collator for it, and sortKey converts each name to UTF-16 before asking
 * that collator for its key.
 */
#include "vault/name_collation.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <unicode/ucol.h>
#include <unicode/ustring.h>

namespace zandrel {

// The first variable that is set and not empty decides alone: LC_ALL=C gives en_US even when LANG
// names German.
std::string userCollationLocale() {
  for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    std::string locale(value);
    // POSIX names carry a code set and a modifier ("de_DE.UTF-8@euro") that ICU ids do not.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") break;
    return locale;
  }
  return "en_US";
}

NameCollator::NameCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) {
    // ICU calls do nothing when handed a failed status, so it is reset before the second try.
    status = U_ZERO_ERROR;
    collator_ = ucol_open("en_US", &status);
  }
  if (U_FAILURE(status)) throw std::runtime_error("No collation available");
}

NameCollator::~NameCollator() { ucol_close(collator_); }

std::string NameCollator::sortKey(std::string_view utf8) const {
  // UTF-16 never needs more units than UTF-8 has bytes; the extra one leaves room for the
  // terminator.
  std::vector<UChar> utf16(utf8.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(utf16.data(), static_cast<int32_t>(utf16.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  // A name that cannot be converted sorts like an empty one.
  if (U_FAILURE(status)) length = 0;
  std::string key(64, '\0');
  int32_t needed = ucol_getSortKey(collator_, utf16.data(), length, reinterpret_cast<uint8_t*>(key.data()),
                                   static_cast<int32_t>(key.size()));
  // ICU returns the full length needed even when the buffer is too small, so a second call with
  // that size is enough.
  if (needed > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<std::size_t>(needed));
    needed = ucol_getSortKey(collator_, utf16.data(), length, reinterpret_cast<uint8_t*>(key.data()), needed);
  }
  // The key ends with a zero byte, which plays no part in comparisons.
  key.resize(needed > 0 ? static_cast<std::size_t>(needed - 1) : 0);
  return key;
}

}  // namespace zandrel
