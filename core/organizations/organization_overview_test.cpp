/*
 * Checks the counting functions against a small hand-built vault whose items include trashed ones,
 * one of an unknown organization and one filed under another organization's collection. The role
 * check is tried with four roles.
 */
#include "organizations/organization_overview.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

CipherView item(std::optional<std::string> organizationId, std::vector<std::string> collections, bool trashed = false) {
  CipherView view = newCipherView(CipherType::SecureNote);
  view.organizationId = std::move(organizationId);
  view.collectionIds = std::move(collections);
  if (trashed) view.deletedDate = "2026-01-01T00:00:00Z";
  return view;
}

TEST(OrganizationOverview, CountsItemsOutsideTheTrashPerOwnerAndCollection) {
  VaultData vault;
  vault.organizations = {{"o1", "Acme", true, OrganizationUserType::Admin},
                         {"o2", "Home", true, OrganizationUserType::User}};
  vault.collections = {{"c1", "o1", "Eng"}, {"c2", "o1", "Ops"}, {"c3", "o2", "Family"}};
  // For o1, two items remain once the trashed one is dropped: c1 gets 2 and c2 gets 1, since an
  // item in two collections counts in both. The o2 item filed under c1 adds to o2's total but not
  // to c1, and the "gone" item adds to nothing.
  vault.ciphers = {item(std::nullopt, {}),   item(std::nullopt, {}, true), item("o1", {"c1", "c2"}), item("o1", {"c1"}),
                   item("o1", {"c1"}, true), item("o2", {"c1"}),           item("gone", {"c3"})};

  const OrganizationsOverview overview = summarizeOrganizations(vault);
  EXPECT_EQ(overview.personalItemCount, 1u);
  ASSERT_EQ(overview.organizations.size(), 2u);
  EXPECT_EQ(overview.organizations[0].organization->id, "o1");
  EXPECT_EQ(overview.organizations[0].itemCount, 2u);
  EXPECT_EQ(overview.organizations[0].collectionCount, 2u);
  EXPECT_EQ(overview.organizations[1].itemCount, 1u);
  EXPECT_EQ(overview.organizations[1].collectionCount, 1u);

  const auto counts = collectionItemCounts(vault, "o1");
  EXPECT_EQ(counts, (std::map<std::string, std::size_t, std::less<>>{{"c1", 2}, {"c2", 1}}));
  // at() throws for a missing key, so this also proves that a collection without counted items is
  // listed.
  EXPECT_EQ(collectionItemCounts(vault, "o2").at("c3"), 0u);
}

TEST(OrganizationOverview, OnlyOwnersAndAdministratorsAdminister) {
  EXPECT_TRUE(administers(OrganizationUserType::Owner));
  EXPECT_TRUE(administers(OrganizationUserType::Admin));
  EXPECT_FALSE(administers(OrganizationUserType::Manager));
  EXPECT_FALSE(administers(OrganizationUserType::User));
}

}  // namespace
}  // namespace zandrel
