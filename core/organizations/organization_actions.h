#pragma once
// What the organisation screens do: create an organisation, read and change its members and
// collections, leave or delete it. Each change is followed by a silent sync, so that the vault,
// the key ring and the lists the screens show agree with the server; a failure of that sync does
// not undo or hide a change the server accepted.
//
// Confirming a member hands them the organisation key wrapped for a public key the server
// supplies. The server could supply a key of its own, so confirmation takes two calls: the first
// fetches the key and gives its fingerprint phrase for the administrator to compare with the
// member out of band; only the second, for that same key, sends anything.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crypto/bytes.h"
#include "organizations/organization_creation.h"
#include "organizations/organization_member.h"
#include "organizations/organization_store.h"
#include "vault/vault_enums.h"

namespace zandrel {

inline constexpr std::string_view kUndecryptableName = "[error]";

struct OrganizationCollection {
  std::string id;
  std::string name;  // decrypted; kUndecryptableName when that fails; as sent without a key
};

struct MemberInvite {
  std::string_view addresses;  // as typed: see splitInviteAddresses
  OrganizationUserType role = OrganizationUserType::User;
  std::vector<std::string> collectionIds;
  bool readOnly = false;
};

class OrganizationActions {
 public:
  explicit OrganizationActions(OrganizationStore& store) : store_(store) {}

  // Throws "Your account keys are not available" before any request when the account's private
  // key cannot be opened. Gives the new organisation's id.
  std::string create(const NewOrganization& organization);

  std::vector<OrganizationMember> members(std::string_view organizationId);
  std::vector<OrganizationCollection> collections(std::string_view organizationId);

  // Gives how many addresses were invited; throws "Enter at least one email" for none.
  std::size_t invite(std::string_view organizationId, const MemberInvite& invite);

  // First step of a confirmation: the phrase of the key the server gives for the member.
  std::string memberFingerprint(std::string_view organizationId, const OrganizationMember& member);
  // Second step: wraps the organisation key for the key whose phrase was shown.
  void confirmMember(std::string_view organizationId, std::string_view memberId);

  void removeMember(std::string_view organizationId, std::string_view memberId);
  void leave(std::string_view organizationId);
  // Checks the master password here first ("Invalid master password"); the server gets its hash.
  void deleteOrganization(std::string_view organizationId, std::string_view masterPassword);

  // None (and nothing sent) for a blank name or without the organisation key; else the
  // collection's id. A rename keeps the collection's external id, groups and users.
  std::optional<std::string> saveCollection(std::string_view organizationId,
                                            std::optional<std::string_view> collectionId, std::string_view name);
  void deleteCollection(std::string_view organizationId, std::string_view collectionId);

  // For the screens after they load their lists; its failure is only reported on stderr.
  void syncQuietly();

 private:
  struct PendingConfirmation {
    std::string organizationId;
    Bytes publicKey;
  };

  Bytes ownPublicKey();

  OrganizationStore& store_;
  std::mutex pendingMutex_;
  std::map<std::string, PendingConfirmation, std::less<>> pending_;  // by membership id
};

}  // namespace zandrel
