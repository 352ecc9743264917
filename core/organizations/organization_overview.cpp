/*
 * Tallies the open vault for the organization screens by walking its lists in memory. One pass
 * builds a summary per organization and fills it through an id index; another counts one
 * organization's items by collection. Items in the trash are left out of both. The summaries point
 * into the vault passed in, so it must outlive them unchanged.
 */
#include "organizations/organization_overview.h"

namespace zandrel {

OrganizationsOverview summarizeOrganizations(const VaultData& vault) {
  OrganizationsOverview overview;
  std::map<std::string_view, OrganizationSummary*> byId;
  // byId keeps pointers into this vector; without the reserve, a push_back could reallocate and
  // leave them dangling.
  overview.organizations.reserve(vault.organizations.size());
  for (const OrganizationView& organization : vault.organizations) {
    overview.organizations.push_back({&organization});
    byId.emplace(organization.id, &overview.organizations.back());
  }
  for (const CipherView& item : vault.ciphers) {
    if (item.inTrash()) continue;
    if (!item.organizationId) {
      ++overview.personalItemCount;
    } else if (const auto found = byId.find(*item.organizationId); found != byId.end()) {
      ++found->second->itemCount;
    }
  }
  for (const CollectionView& collection : vault.collections) {
    if (const auto found = byId.find(collection.organizationId); found != byId.end()) ++found->second->collectionCount;
  }
  return overview;
}

std::map<std::string, std::size_t, std::less<>> collectionItemCounts(const VaultData& vault,
                                                                     std::string_view organizationId) {
  std::map<std::string, std::size_t, std::less<>> counts;
  for (const CollectionView& collection : vault.collections) {
    // Starting at zero keeps empty collections in the result.
    if (collection.organizationId == organizationId) counts.emplace(collection.id, 0);
  }
  for (const CipherView& item : vault.ciphers) {
    if (item.inTrash() || item.organizationId != organizationId) continue;
    for (const std::string& id : item.collectionIds) {
      if (const auto found = counts.find(id); found != counts.end()) ++found->second;
    }
  }
  return counts;
}

bool administers(OrganizationUserType role) {
  return role == OrganizationUserType::Owner || role == OrganizationUserType::Admin;
}

}  // namespace zandrel
