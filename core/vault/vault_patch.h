#pragma once
// Bringing the decrypted vault up to date after one change the server accepted, without a full
// sync. Lists stay sorted exactly as a fresh stable sort by name would leave them.
#include <optional>
#include <string>
#include <string_view>

#include "vault/vault_data.h"

namespace zandrel {

// Replaces the item with the same id (or adds it) and moves it to its place by name.
void putCipher(VaultData& vault, CipherView cipher);
void removeCipher(VaultData& vault, std::string_view id);
// Moving to and from the trash does not re-sort.
void setCipherDeletedDate(VaultData& vault, std::string_view id, std::optional<std::string> deletedDate);
void setCipherFavorite(VaultData& vault, std::string_view id, bool favorite);

void putFolder(VaultData& vault, FolderView folder);
// The folder's items stay, without a folder.
void removeFolder(VaultData& vault, std::string_view id);

void putSend(VaultData& vault, SendView send);
void removeSend(VaultData& vault, std::string_view id);

}  // namespace zandrel
