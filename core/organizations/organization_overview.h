#pragma once
// What the organisation screens count from the open vault: items outside the trash per owner and
// per collection, and the collections each organisation has there.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vault/vault_data.h"

namespace zandrel {

struct OrganizationSummary {
  const OrganizationView* organization;
  std::size_t itemCount = 0;
  std::size_t collectionCount = 0;
};

struct OrganizationsOverview {
  std::size_t personalItemCount = 0;
  std::vector<OrganizationSummary> organizations;  // in the vault's order
};

OrganizationsOverview summarizeOrganizations(const VaultData& vault);

// Items outside the trash by collection id, for the organisation's collections only.
std::map<std::string, std::size_t, std::less<>> collectionItemCounts(const VaultData& vault,
                                                                     std::string_view organizationId);

// Owners and administrators manage members and collections; managers and users do not.
bool administers(OrganizationUserType role);

}  // namespace zandrel
