#pragma once
// What the search box compares: item texts lower-cased once, when the vault is opened, and the
// typed text lower-cased and trimmed per keystroke. Lower-casing is the default Unicode case
// mapping (full mapping, accents kept), the same for both sides.
#include <string>
#include <string_view>

#include "vault/cipher_view.h"

namespace zandrel {

// Safe to call from several threads at once. Malformed UTF-8 is kept as it is.
std::string lowerCaseText(std::string_view utf8);

// The typed search text as compared: lower-cased, then trimmed of Unicode white space.
std::string normalizeSearchText(std::string_view typed);

// The searchable texts of one item, prepared for many searches. Holds only what the item does
// not: the lower-cased texts. The id and the card number are compared as they stand in the item.
class SearchEntry {
 public:
  explicit SearchEntry(const CipherView& item);

  // `item` is the one the entry was built from, or one equal to it. `needle` comes from
  // normalizeSearchText; the empty needle matches everything.
  bool matches(const CipherView& item, std::string_view needle) const;

 private:
  // Lower-cased texts joined by NUL separators, so one scan covers every text of the item.
  std::string texts_;
};

// One-off form of SearchEntry::matches for a single item and typed text.
bool matchesSearch(const CipherView& item, std::string_view typed);

}  // namespace zandrel
