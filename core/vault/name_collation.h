#pragma once
// Locale-aware ordering of names: the user's locale (LC_ALL, LC_COLLATE, LANG; en-US when none
// names one) with its default collation. ICU collators may not be used from two threads at once,
// so each thread makes its own NameCollator; sort keys compare bytewise exactly as the collator
// would, which lets workers compute them in parallel and the sort itself compare cheaply.
#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace zandrel {

// The ICU locale id of the user's collation locale, e.g. "de_DE" for LANG=de_DE.UTF-8.
std::string userCollationLocale();

class NameCollator {
 public:
  explicit NameCollator(const std::string& locale = userCollationLocale());
  ~NameCollator();
  NameCollator(const NameCollator&) = delete;
  NameCollator& operator=(const NameCollator&) = delete;

  // Malformed UTF-8 sorts as U+FFFD.
  std::string sortKey(std::string_view utf8) const;

 private:
  UCollator* collator_;
};

}  // namespace zandrel
