/*
 * Checks how member records and status values outside the known range are read, and that the key
 * lookups refuse a key of the wrong length.
 */
#include "organizations/organization_member.h"

#include <gtest/gtest.h>

#include "organizations/organization_key.h"

namespace zandrel {
namespace {

TEST(OrganizationMember, StatusLabelsCoverTheKnownValuesOnly) {
  EXPECT_EQ(memberStatusLabel(-1), "Revoked");
  EXPECT_EQ(memberStatusLabel(0), "Invited");
  EXPECT_EQ(memberStatusLabel(1), "Needs confirmation");
  EXPECT_EQ(memberStatusLabel(2), "Confirmed");
  EXPECT_EQ(memberStatusLabel(3), "");
  EXPECT_EQ(memberStatusLabel(-2), "");
}

// Four entries go in and two come out: the one without an id and the bare 42 are dropped. Status 7
// is kept although it has no label.
TEST(OrganizationMember, OddRecordsAreSkippedOrReadAsTheyCame) {
  const auto members = readMembers(Json::parse(R"([
    {"id": "m1", "userId": "u1", "name": "Ann", "email": "ann@example.com", "type": 1, "status": 7},
    {"id": "m2", "userId": null, "email": "bo@example.com", "type": "2", "status": 0},
    {"email": "no-id@example.com"}, 42
  ])"));
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].userId, "u1");
  EXPECT_EQ(members[0].status, 7);
  EXPECT_EQ(memberStatusLabel(members[0].status), "");
  EXPECT_EQ(members[1].userId, std::nullopt);
  EXPECT_EQ(members[1].name, "");
  // The type came as the string "2", which is not taken for a number, so the fallback -1 applies.
  EXPECT_EQ(members[1].type, -1);
  // An object instead of an array gives an empty list, not an exception.
  EXPECT_TRUE(readMembers(Json::object()).empty());
}

TEST(OrganizationKey, OnlyA64ByteKeyIsEverHandedOut) {
  KeyRing ring{SymmetricKey::generate(), {}};
  ring.orgKeys.emplace("full", SymmetricKey::generate());
  // 32 bytes is half of kOrganizationKeyLength.
  ring.orgKeys.emplace("short", SymmetricKey(Bytes(32, 7)));
  EXPECT_EQ(findOrganizationKey(ring, "full")->key().size(), 64u);
  // Only a missing key gives a null pointer; the short one throws from both functions.
  EXPECT_EQ(findOrganizationKey(ring, "absent"), nullptr);
  EXPECT_THROW(findOrganizationKey(ring, "short"), std::runtime_error);
  EXPECT_THROW(requireOrganizationKey(ring, "short"), std::runtime_error);
  EXPECT_THROW(requireOrganizationKey(ring, "absent"), std::runtime_error);
}

}  // namespace
}  // namespace zandrel
