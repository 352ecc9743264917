#include "vault/vault_patch.h"

#include <algorithm>

#include "vault/name_collation.h"

namespace zandrel {

namespace {

template <class T>
T* findById(std::vector<T>& list, std::string_view id) {
  auto found = std::find_if(list.begin(), list.end(), [&](const T& entry) { return entry.id == id; });
  return found == list.end() ? nullptr : &*found;
}

// Places the entry where a stable sort by name would: after every entry with a smaller name,
// and among equal names in the position it held before (appended entries come last).
template <class T>
void putSorted(std::vector<T>& list, T entry) {
  auto current = std::find_if(list.begin(), list.end(), [&](const T& other) { return other.id == entry.id; });
  std::size_t previousIndex = list.size();
  if (current != list.end()) {
    previousIndex = static_cast<std::size_t>(current - list.begin());
    list.erase(current);
  }
  const NameCollator collator;
  const std::string key = collator.sortKey(entry.name);
  auto keyOf = [&](const T& other) { return collator.sortKey(other.name); };
  auto lower = std::partition_point(list.begin(), list.end(), [&](const T& other) { return keyOf(other) < key; });
  auto upper = std::partition_point(lower, list.end(), [&](const T& other) { return !(key < keyOf(other)); });
  auto byPreviousPlace = list.begin() + static_cast<std::ptrdiff_t>(std::min(previousIndex, list.size()));
  list.insert(std::clamp(byPreviousPlace, lower, upper), std::move(entry));
}

template <class T>
void removeById(std::vector<T>& list, std::string_view id) {
  std::erase_if(list, [&](const T& entry) { return entry.id == id; });
}

}  // namespace

void putCipher(VaultData& vault, CipherView cipher) { putSorted(vault.ciphers, std::move(cipher)); }

void removeCipher(VaultData& vault, std::string_view id) { removeById(vault.ciphers, id); }

void setCipherDeletedDate(VaultData& vault, std::string_view id, std::optional<std::string> deletedDate) {
  if (CipherView* cipher = findById(vault.ciphers, id)) cipher->deletedDate = std::move(deletedDate);
}

void setCipherFavorite(VaultData& vault, std::string_view id, bool favorite) {
  if (CipherView* cipher = findById(vault.ciphers, id)) cipher->favorite = favorite;
}

void putFolder(VaultData& vault, FolderView folder) { putSorted(vault.folders, std::move(folder)); }

void removeFolder(VaultData& vault, std::string_view id) {
  removeById(vault.folders, id);
  for (auto& cipher : vault.ciphers) {
    if (cipher.folderId == id) cipher.folderId.reset();
  }
}

void putSend(VaultData& vault, SendView send) { putSorted(vault.sends, std::move(send)); }

void removeSend(VaultData& vault, std::string_view id) { removeById(vault.sends, id); }

}  // namespace zandrel
