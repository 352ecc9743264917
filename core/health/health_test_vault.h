/*
 * Turns short item descriptions into decrypted vaults wrapped in an index, ready for the health
 * code. The defaults describe a visible login outside the trash, so a test names only what
 * differs.
 */
#pragma once
// Small decrypted vaults for the health tests, built the way the store holds them.
#include <memory>
#include <string>
#include <vector>

#include "vault/vault_index.h"

namespace zandrel::test {

struct HealthItem {
  std::string id;
  std::string password;
  std::vector<std::string> uris = {};
  bool viewPassword = true;
  bool inTrash = false;
  CipherType type = CipherType::Login;
};

inline CipherView healthItem(const HealthItem& wanted) {
  CipherView item = newCipherView(wanted.type);
  item.id = wanted.id;
  // The id doubles as the name, which counts in the strength, so an id resembling the password can
  // lower its score.
  item.name = wanted.id;
  item.viewPassword = wanted.viewPassword;
  if (wanted.inTrash) item.deletedDate = "2026-01-01T00:00:00.000Z";
  // An item that newCipherView gives no login takes neither password nor websites.
  if (item.login) {
    item.login->password = wanted.password;
    for (const auto& uri : wanted.uris) item.login->uris.push_back({uri, std::nullopt});
  }
  return item;
}

inline std::shared_ptr<const VaultIndex> healthVault(const std::vector<HealthItem>& items) {
  VaultData vault;
  // Positions in the reports therefore follow the order of `items`.
  for (const auto& wanted : items) vault.ciphers.push_back(healthItem(wanted));
  return std::make_shared<const VaultIndex>(std::make_shared<const VaultData>(std::move(vault)));
}

}  // namespace zandrel::test
