#pragma once
// What every import format parses into: new items, the folder names they use, and which item
// goes into which folder, by position in the two lists.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vault/cipher_view.h"

namespace zandrel {

struct ImportResult {
  std::vector<CipherView> ciphers;
  std::vector<std::string> folders;                                      // each name once, in order of first use
  std::vector<std::pair<std::size_t, std::size_t>> folderRelationships;  // cipher index, folder index

  void reserve(std::size_t items) { ciphers.reserve(items); }
  // Adds the item, related to the folder of that name unless the name is empty.
  void add(CipherView cipher, std::string_view folderName);
  // Every item into the one folder named `name`; the file's own folders are dropped.
  void moveAllInto(std::string_view name);

 private:
  std::unordered_map<std::string, std::size_t> folderIndex_;
};

}  // namespace zandrel
