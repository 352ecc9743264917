// The organisation actions against the bundled server, each account on its own installation with
// a real SQLite file: what the server ends up with and what each account's vault and key ring
// show after the sync that follows every change.
#include "organizations/organization_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

#include "api/collections.h"
#include "api/organizations.h"
#include "crypto/enc_string.h"
#include "testsupport/app_installation.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/error_text.h"

namespace zandrel {
namespace {

using test::AppInstallation;
using test::DevServer;
using test::errorOf;

// One server runs for the whole suite and keeps its data from test to test. Isolation comes from
// the accounts instead: each test signs in an owner of its own and looks only at organizations
// that owner created.
class OrganizationActionsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<DevServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  // ownerEmail_ already has its value here, because member initializers run when the fixture is
  // constructed, before SetUp.
  void SetUp() override { owner_ = signedInDevice(ownerEmail_); }
  // Faults sit on the shared server, so one left unused would hit a later test.
  void TearDown() override { server_->clearFaults(); }

  static std::string freshEmail() { return "org-user" + std::to_string(++accounts_) + "@example.com"; }
  // A new account, signed in on its own installation.
  static std::unique_ptr<AppInstallation> signedInDevice(const std::string& email) {
    auto device = std::make_unique<AppInstallation>(server_->http(), server_->baseUrl());
    device->registerAccount(email);
    device->signIn(email);
    return device;
  }

  static OrganizationActions& orgs(AppInstallation& device) { return device.core().organizations(); }
  static const VaultData& vaultOf(AppInstallation& device) { return device.state().vault->vault(); }
  // Points into the device's vault rather than at a copy, so the tests look the organization up
  // again after each change.
  static const OrganizationView* organizationIn(AppInstallation& device, std::string_view id) {
    for (const auto& organization : vaultOf(device).organizations) {
      if (organization.id == id) return &organization;
    }
    return nullptr;
  }
  // Asks the server through collections(), so it shows the server's list and not the synced vault.
  static std::vector<std::string> collectionNames(AppInstallation& device, std::string_view organizationId) {
    std::vector<std::string> names;
    for (const auto& collection : orgs(device).collections(organizationId)) names.push_back(collection.name);
    std::sort(names.begin(), names.end());  // the server lists them in no promised order
    return names;
  }
  // Points into the given vector. Where a test passes a temporary list, the result must be used
  // within the same expression.
  static const OrganizationMember* memberWithEmail(const std::vector<OrganizationMember>& members,
                                                   std::string_view email) {
    for (const auto& member : members) {
      if (member.email == email) return &member;
    }
    return nullptr;
  }

  // The blanks around the name are deliberate: creation trims them, and the first test expects
  // plain "Acme".
  std::string createOrganization(std::string_view collection = "Engineering") {
    return orgs(*owner_).create({"  Acme  ", ownerEmail_, collection});
  }

  static inline std::unique_ptr<DevServer> server_;
  static inline std::atomic<int> accounts_{0};
  std::string ownerEmail_ = freshEmail();
  std::unique_ptr<AppInstallation> owner_;
};

TEST_F(OrganizationActionsTest, ANewOrganizationsKeyAndFirstCollectionComeBackInAFreshSync) {
  // A collection name of blanks only is trimmed to nothing, so the default name is expected at the
  // end.
  const std::string id = createOrganization(" \t");
  // The generated key is not handed back by create; the ring has it only because the sync fetched
  // the wrapped copy and opened it.
  const SymmetricKey createdKey = owner_->store().requireKeyRing()->orgKeys.at(id);

  // Another installation of the same account knows only what the server gives it.
  AppInstallation fresh(server_->http(), server_->baseUrl());
  fresh.signIn(ownerEmail_);
  const auto ring = fresh.store().requireKeyRing();
  ASSERT_EQ(ring->orgKeys.count(id), 1u);
  EXPECT_EQ(ring->orgKeys.at(id).key(), createdKey.key());
  // Anything but 64 bytes would be refused by findOrganizationKey.
  EXPECT_EQ(createdKey.key().size(), 64u);
  const OrganizationView* organization = organizationIn(fresh, id);
  ASSERT_NE(organization, nullptr);
  EXPECT_EQ(organization->name, "Acme");
  EXPECT_EQ(organization->type, OrganizationUserType::Owner);
  ASSERT_EQ(vaultOf(fresh).collections.size(), 1u);
  EXPECT_EQ(vaultOf(fresh).collections[0].name, kDefaultCollectionName);
}

TEST_F(OrganizationActionsTest, CreatingNeedsANameAndTheAccountsKeysBeforeAnythingIsSent) {
  // The account's keys are still intact here, so the error can only be about the name.
  EXPECT_EQ(errorOf([&] { orgs(*owner_).create({" ", ownerEmail_, "x"}); }), "Organization name is required");
  // From here on the stored private key is text that cannot be decrypted.
  owner_->store().updateAccount([](AccountRecord& record) { record.encPrivateKey = "2.bad|bad|bad"; });
  // The saved sync is emptied too, so that the outcome does not depend on a private key kept
  // there.
  owner_->core().local().saveSync(owner_->state().account->userId, "{}");
  EXPECT_EQ(errorOf([&] { createOrganization(); }), "Your account keys are not available");
  // Covers both attempts above: neither got as far as a POST.
  EXPECT_TRUE(owner_->http.matching("POST", "/api/organizations").empty());
}

// Follows one membership from invitation to leaving, next to a pending one that is never accepted.
// The steps build on each other, so their order matters.
TEST_F(OrganizationActionsTest, AConfirmedMemberDecryptsWhatTheOwnerSharesAndCanLeave) {
  const std::string id = createOrganization();
  const std::string memberEmail = freshEmail();
  EXPECT_EQ(errorOf([&] {
              orgs(*owner_).invite(id, {" ,; ", OrganizationUserType::User, {}, false});
            }),
            "Enter at least one email");
  // Three addresses: the two blanks at the end do not add a fourth.
  const std::string typed = memberEmail + ";pending1@example.com,pending2@example.com  ";
  const std::string collectionId = vaultOf(*owner_).collections.at(0).id;
  // The collection given here is the one the shared note is saved in later, which is what lets the
  // member see it.
  EXPECT_EQ(orgs(*owner_).invite(id, {typed, OrganizationUserType::User, {collectionId}, false}), 3u);

  // The account is made only after the invitation went out; the server then lists the membership
  // as accepted, with no separate step in this test.
  const auto member = signedInDevice(memberEmail);
  const auto members = orgs(*owner_).members(id);
  // The owner and the three invited addresses.
  ASSERT_EQ(members.size(), 4u);
  const OrganizationMember* accepted = memberWithEmail(members, memberEmail);
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->status, static_cast<int>(OrganizationUserStatusType::Accepted));
  const OrganizationMember* pending = memberWithEmail(members, "pending1@example.com");
  ASSERT_NE(pending, nullptr);
  // Nobody registered pending1, so the membership has no userId and there is no public key to make
  // a phrase from.
  EXPECT_EQ(errorOf([&] { orgs(*owner_).memberFingerprint(id, *pending); }),
            "This member has not accepted the invitation yet");

  // Nothing is sent until the phrase was asked for, and it is the one the member sees.
  EXPECT_EQ(errorOf([&] { orgs(*owner_).confirmMember(id, accepted->id); }),
            "Check the member's fingerprint phrase before confirming");
  // Besides the comparison, this call files the key that confirmMember takes; without it the next
  // line would throw as the one above did.
  EXPECT_EQ(orgs(*owner_).memberFingerprint(id, *accepted), member->core().accountActions().fingerprintPhrase());
  orgs(*owner_).confirmMember(id, accepted->id);
  EXPECT_EQ(memberWithEmail(orgs(*owner_).members(id), memberEmail)->status,
            static_cast<int>(OrganizationUserStatusType::Confirmed));

  CipherView shared = newCipherView(CipherType::SecureNote);
  shared.name = "Door code";
  shared.notes = "4711";
  shared.organizationId = id;
  const std::string itemId = owner_->core().vaultActions().saveCipher(shared, {collectionId}).id;
  // The owner's actions sync the owner's device only. The member needs a sync of its own to
  // receive the organization key and the note.
  member->core().sync().sync(true);
  const CipherView* received = vaultOf(*member).findCipher(itemId);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(received->name, "Door code");
  EXPECT_EQ(received->notes, "4711");

  // Goes by the membership id, so it also withdraws an invitation that was not accepted.
  orgs(*owner_).removeMember(id, pending->id);
  EXPECT_EQ(memberWithEmail(orgs(*owner_).members(id), "pending1@example.com"), nullptr);

  // No sync is called here on purpose: the one inside leave must already have dropped the
  // organization, the note and the key.
  orgs(*member).leave(id);
  EXPECT_EQ(organizationIn(*member, id), nullptr);
  EXPECT_EQ(vaultOf(*member).findCipher(itemId), nullptr);
  EXPECT_EQ(member->store().requireKeyRing()->orgKeys.count(id), 0u);
}

TEST_F(OrganizationActionsTest, CollectionsAreCreatedRenamedWithTheirDetailsAndDeleted) {
  const std::string id = createOrganization();
  const auto created = orgs(*owner_).saveCollection(id, std::nullopt, "  Design ");
  ASSERT_TRUE(created);
  EXPECT_EQ(orgs(*owner_).saveCollection(id, std::nullopt, "   "), std::nullopt);
  EXPECT_EQ(collectionNames(*owner_, id), (std::vector<std::string>{"Design", "Engineering"}));

  // The owner is the sole member so far, so the first entry is the owner's.
  const std::string ownMember = orgs(*owner_).members(id).at(0).id;
  const SymmetricKey key = owner_->store().requireKeyRing()->orgKeys.at(id);
  // Sent directly because saveCollection cannot set users. The read-only entry is the detail that
  // a careless rename would lose.
  api::createCollection(
      owner_->core().api(), id, encryptText("Ops", key),
      Json::array({Json{{"id", ownMember}, {"readOnly", true}, {"hidePasswords", false}, {"manage", false}}}));
  std::string opsId;
  for (const auto& collection : orgs(*owner_).collections(id)) {
    if (collection.name == "Ops") opsId = collection.id;
  }
  ASSERT_FALSE(opsId.empty());
  ASSERT_TRUE(orgs(*owner_).saveCollection(id, opsId, "Operations"));
  // OrganizationCollection holds only id and name, so the users have to be read from the server's
  // details.
  const Json details =
      owner_->core().api().request("GET", "/api/organizations/" + id + "/collections/" + opsId + "/details");
  ASSERT_EQ(details.at("users").size(), 1u);
  EXPECT_EQ(details.at("users")[0].at("readOnly"), true);
  EXPECT_EQ(decryptText(details.at("name").get<std::string>(), key), "Operations");

  orgs(*owner_).deleteCollection(id, *created);
  // Design is gone and Ops now reads Operations; the expected names are in sorted order because
  // collectionNames sorts.
  EXPECT_EQ(collectionNames(*owner_, id), (std::vector<std::string>{"Engineering", "Operations"}));
  bool inVault = false;
  // The check above asked the server; this one looks in the synced vault, by id.
  for (const auto& collection : vaultOf(*owner_).collections) inVault = inVault || collection.id == *created;
  EXPECT_FALSE(inVault);
}

TEST_F(OrganizationActionsTest, ANameUnderAnotherKeyReadsAsAnErrorAndTheRestStillLoads) {
  const std::string id = createOrganization();
  // The name is encrypted with an unrelated key that is then thrown away, so decryption fails and
  // collectionName falls back to kUndecryptableName.
  api::createCollection(owner_->core().api(), id, encryptText("Elsewhere", SymmetricKey::generate()));
  const auto names = collectionNames(*owner_, id);
  // Both collections must be listed: the unreadable one is shown as an error, not left out.
  EXPECT_EQ(names.size(), 2u);
  EXPECT_NE(std::find(names.begin(), names.end(), "[error]"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Engineering"), names.end());
}

TEST_F(OrganizationActionsTest, DeletingNeedsTheMasterPasswordAndARefusalKeepsTheOrganization) {
  const std::string id = createOrganization();
  EXPECT_EQ(errorOf([&] { orgs(*owner_).deleteOrganization(id, "wrong password"); }), "Invalid master password");
  // The password was checked on the device, so no DELETE was sent.
  EXPECT_TRUE(owner_->http.matching("DELETE", "/api/organizations/" + id).empty());

  // With a count of 1 only the next DELETE is refused, and the last attempt below gets through.
  server_->addFault({{"method", "DELETE"}, {"path", "/api/organizations/" + id}, {"status", 400}, {"count", 1}});
  EXPECT_NE(errorOf([&] { orgs(*owner_).deleteOrganization(id, test::kTestPassword); }), "no error");
  // The refusal is thrown before the sync is reached, so the vault still holds the organization.
  EXPECT_NE(organizationIn(*owner_, id), nullptr);

  orgs(*owner_).deleteOrganization(id, test::kTestPassword);
  EXPECT_EQ(organizationIn(*owner_, id), nullptr);
  // The sync after the deletion must clear the key from the ring, not just the organization from
  // the vault.
  EXPECT_EQ(owner_->store().requireKeyRing()->orgKeys.count(id), 0u);
}

}  // namespace
}  // namespace zandrel
