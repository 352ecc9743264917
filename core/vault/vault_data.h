#pragma once
// The decrypted vault as the store holds it while unlocked: five lists, each sorted by name.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "crypto/crypto_error.h"
#include "sends/send_view.h"
#include "vault/cipher_view.h"

namespace zandrel {

struct FolderView {
  std::string id;
  std::string name;
  std::string revisionDate;

  bool operator==(const FolderView&) const = default;
};

struct CollectionView {
  std::string id;
  std::string organizationId;
  std::string name;
  bool readOnly = false;
  bool hidePasswords = false;
  bool manage = false;

  bool operator==(const CollectionView&) const = default;
};

struct OrganizationView {
  std::string id;
  std::string name;
  bool enabled = false;
  OrganizationUserType type = OrganizationUserType::User;

  bool operator==(const OrganizationView&) const = default;
};

struct VaultData {
  std::vector<CipherView> ciphers;
  std::vector<FolderView> folders;
  std::vector<CollectionView> collections;
  std::vector<OrganizationView> organizations;
  std::vector<SendView> sends;

  // Null when no entry has the id. The pointer leads into the list itself, so it must not be kept
  // once that list changes or the VaultData is gone.
  const CipherView* findCipher(std::string_view id) const;
  const FolderView* findFolder(std::string_view id) const;
  const CollectionView* findCollection(std::string_view id) const;
  const OrganizationView* findOrganization(std::string_view id) const;

  bool operator==(const VaultData&) const = default;
};

// Equal but for the attachments' download links, which a server signs afresh for every answer and
// no screen shows (a download asks for a link of its own): the screens would draw the same.
bool sameApartFromDownloadLinks(const VaultData& a, const VaultData& b);

nlohmann::ordered_json toJson(const FolderView& folder);
nlohmann::ordered_json toJson(const CollectionView& collection);
nlohmann::ordered_json toJson(const OrganizationView& organization);
nlohmann::ordered_json toJson(const VaultData& vault);

}  // namespace zandrel
