#pragma once
// Answers the vault screen's queries (which rows to show, the sidebar counts) from C++, so the
// page never holds the whole vault and a keystroke in the search box stays instant on large
// vaults. Built once per decrypted vault: the per-item search texts are lower-cased up front,
// spread over the cores; the rows are made from the items when asked for, so the index holds no
// second copy of the item texts a row shows.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "vault/search_text.h"
#include "vault/vault_data.h"
#include "vault/vault_filter.h"

namespace zandrel {

struct VaultQuery {
  VaultScope scope;
  std::optional<VaultFilter> filter;
  std::string search;  // as typed
};

// Reads the address parameters `v`, `f` and `q` with their fallbacks.
VaultQuery parseVaultQuery(std::string_view scope, std::string_view filter, std::string_view search,
                           const VaultData& vault);

// One line of the item list: what the row, its marks, its menu and its buttons need, without
// the item's secrets. Made afresh for the rows a page draws.
struct VaultRow {
  std::string id;
  std::string name;
  CipherType type = CipherType::Login;
  std::string subtitle;
  bool favorite = false;
  std::optional<std::string> organizationId;
  std::optional<std::string> folderId;
  std::optional<std::string> deletedDate;
  bool hasAttachments = false;
  CipherRepromptType reprompt = CipherRepromptType::None;
  bool hasTotp = false;
  bool hasUsername = false;
  bool hasPassword = false;
  bool hasCardNumber = false;
  bool hasCardCode = false;
  bool hasNotes = false;
  bool edit = true;
  bool viewPassword = true;
  std::optional<std::string> launchUri;
  std::optional<std::string> iconUrl;
  bool decryptionFailed = false;
};

nlohmann::ordered_json toJson(const VaultRow& row);

struct VaultCounts {
  // Over the whole vault, whatever the scope.
  int allVaults = 0;
  int myVault = 0;
  std::map<std::string, int> organizations;
  // Over the scoped items.
  int allItems = 0;
  int favorites = 0;
  int verificationCodes = 0;
  std::map<int, int> types;
  std::map<std::string, int> folders;
  int noFolder = 0;
  std::map<std::string, int> collections;
  int trash = 0;
};

nlohmann::ordered_json toJson(const VaultCounts& counts);

class VaultIndex {
 public:
  // `serverUrl` is where icons come from; empty gives rows without icon addresses. An item equal
  // to one `previous` indexed for the same server keeps what was prepared for it there, so a
  // change of a few items in a large vault costs about one comparison per item.
  explicit VaultIndex(std::shared_ptr<const VaultData> vault, std::string_view serverUrl = {},
                      const VaultIndex* previous = nullptr);

  const VaultData& vault() const { return *vault_; }
  const std::string& serverUrl() const { return serverUrl_; }

  // Positions in vault().ciphers of the listed items, in list order (by name).
  std::vector<std::size_t> matching(const VaultQuery& query) const;
  std::vector<VaultRow> list(const VaultQuery& query) const;
  VaultCounts counts(const VaultScope& scope) const;
  // The row of the item at `position` in vault().ciphers.
  VaultRow row(std::size_t position) const;

 private:
  std::shared_ptr<const VaultData> vault_;
  std::string serverUrl_;
  // By position in vault().ciphers; shared with the next index while the item stays the same.
  std::vector<std::shared_ptr<const SearchEntry>> entries_;
};

}  // namespace zandrel
