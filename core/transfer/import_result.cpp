/*
 * Gathers parsed items and ties them to folders by list position, with folderIndex_ remembering
 * where each name stands in `folders` so that a repeated name reuses its entry.
 */
#include "transfer/import_result.h"

namespace zandrel {

void ImportResult::add(CipherView cipher, std::string_view folderName) {
  ciphers.push_back(std::move(cipher));
  if (folderName.empty()) return;
  auto [entry, added] = folderIndex_.try_emplace(std::string(folderName), folders.size());
  if (added) folders.emplace_back(folderName);
  // The item was appended above, so its position is size() - 1.
  folderRelationships.emplace_back(ciphers.size() - 1, entry->second);
}

void ImportResult::moveAllInto(std::string_view name) {
  folders = {std::string(name)};
  folderIndex_ = {{std::string(name), 0}};
  folderRelationships.clear();
  for (std::size_t index = 0; index < ciphers.size(); ++index) folderRelationships.emplace_back(index, 0);
}

}  // namespace zandrel
