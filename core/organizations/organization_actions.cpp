/*
 * Turns each organization action into requests through the store's API client, with the key work
 * done locally. Every change ends in syncQuietly, so an exception means that the change was
 * refused or could not be prepared, not that the sync after it failed. Confirming a member links
 * two calls through pending_, guarded by pendingMutex_: memberFingerprint files the fetched public
 * key, and confirmMember takes it out and wraps the organization key for it.
 */
#include "organizations/organization_actions.h"

#include <iostream>
#include <stdexcept>

#include "api/collections.h"
#include "api/organizations.h"
#include "crypto/crypto_error.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/rsa.h"
#include "crypto/user_key.h"
#include "generators/fingerprint.h"
#include "generators/unicode_text.h"
#include "organizations/invite_addresses.h"
#include "organizations/organization_key.h"

namespace zandrel {
namespace {

// A missing key and a value that is not a string both read as empty, so callers need only test for
// empty().
std::string textField(const Json& record, std::string_view key) {
  const Json* value = firstPresent(record, {key});
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

// The try covers the key lookup as well as the decryption: findOrganizationKey throws for a key of
// the wrong length, and that must spoil one name, not the whole list.
std::string collectionName(const std::string& encrypted, const KeyRing& ring, std::string_view organizationId) {
  try {
    const SymmetricKey* key = findOrganizationKey(ring, organizationId);
    return key ? decryptText(encrypted, *key) : encrypted;
  } catch (const std::exception&) {
    return std::string(kUndecryptableName);
  }
}

}  // namespace

// The public key is derived from the account's own private key rather than fetched, so what is
// wrapped for it can be opened by this account.
Bytes OrganizationActions::ownPublicKey() {
  const AccountRecord account = store_.account();
  const auto ring = store_.requireKeyRing();
  const auto privateKey = decryptPrivateKey(store_.encryptedPrivateKey(account), ring->userKey);
  try {
    if (privateKey) return publicKeyFromPrivateKey(*privateKey);
  } catch (const std::exception&) {
    // Decrypted, but not an RSA private key: as unavailable as none.
  }
  throw std::runtime_error("Your account keys are not available");
}

std::string OrganizationActions::create(const NewOrganization& organization) {
  // ownPublicKey runs before createOrganization is entered, so unavailable keys are reported ahead
  // of a blank name.
  const Json answer = createOrganization(store_.api(), organization, ownPublicKey());
  const std::string id = textField(answer, "id");
  if (id.empty()) throw std::runtime_error("The server did not name the new organization");
  syncQuietly();
  return id;
}

std::vector<OrganizationMember> OrganizationActions::members(std::string_view organizationId) {
  return readMembers(api::listMembers(store_.api(), organizationId));
}

std::vector<OrganizationCollection> OrganizationActions::collections(std::string_view organizationId) {
  // Read once, so that all names in the list are decrypted with the same set of keys.
  const auto ring = store_.requireKeyRing();
  std::vector<OrganizationCollection> collections;
  for (const Json& record : api::listCollections(store_.api(), organizationId)) {
    if (!record.is_object()) continue;
    std::string id = textField(record, "id");
    if (id.empty()) continue;
    collections.push_back({std::move(id), collectionName(textField(record, "name"), *ring, organizationId)});
  }
  return collections;
}

std::size_t OrganizationActions::invite(std::string_view organizationId, const MemberInvite& invite) {
  const std::vector<std::string> emails = splitInviteAddresses(invite.addresses);
  if (emails.empty()) throw std::runtime_error("Enter at least one email");
  // The invitation has one readOnly choice, repeated here for each collection; without collections
  // an empty array is sent.
  Json access = Json::array();
  for (const std::string& id : invite.collectionIds) {
    access.push_back(Json{{"id", id}, {"readOnly", invite.readOnly}, {"hidePasswords", false}, {"manage", false}});
  }
  api::inviteMembers(store_.api(), organizationId, emails, static_cast<int>(invite.role), access);
  syncQuietly();
  // Counts the pieces as split: an address typed twice counts as two.
  return emails.size();
}

std::string OrganizationActions::memberFingerprint(std::string_view organizationId, const OrganizationMember& member) {
  if (!member.userId || member.userId->empty())
    throw std::runtime_error("This member has not accepted the invitation yet");
  // The phrase is computed from the very bytes stored below, so the key that was compared is the
  // key that confirmMember uses.
  Bytes publicKey = fromBase64(api::memberPublicKey(store_.api(), *member.userId));
  std::string phrase = fingerprintPhrase(*member.userId, publicKey);
  // Locked only after the request, so that a slow answer does not hold up other users of pending_.
  const std::scoped_lock lock(pendingMutex_);
  // Asking again for the same membership replaces the earlier key with the one whose phrase was
  // shown last.
  pending_.insert_or_assign(member.id, PendingConfirmation{std::string(organizationId), std::move(publicKey)});
  return phrase;
}

void OrganizationActions::confirmMember(std::string_view organizationId, std::string_view memberId) {
  PendingConfirmation pending;
  {
    const std::scoped_lock lock(pendingMutex_);
    const auto found = pending_.find(memberId);
    // An entry filed under another organization counts as missing and stays in the map.
    if (found == pending_.end() || found->second.organizationId != organizationId)
      throw std::runtime_error("Check the member's fingerprint phrase before confirming");
    // Taken out before anything is sent, so one phrase allows one attempt: if a later step throws,
    // memberFingerprint must be called again.
    pending = std::move(found->second);
    pending_.erase(found);
  }
  const auto ring = store_.requireKeyRing();
  const SymmetricKey& key = requireOrganizationKey(*ring, organizationId);
  api::confirmMember(store_.api(), organizationId, memberId, rsaEncrypt(key.key(), pending.publicKey));
  syncQuietly();
}

void OrganizationActions::removeMember(std::string_view organizationId, std::string_view memberId) {
  api::removeMember(store_.api(), organizationId, memberId);
  syncQuietly();
}

void OrganizationActions::leave(std::string_view organizationId) {
  api::leaveOrganization(store_.api(), organizationId);
  syncQuietly();
}

void OrganizationActions::deleteOrganization(std::string_view organizationId, std::string_view masterPassword) {
  // The check and the hash both use this one copy of the account, so they cannot come from two
  // different states of it.
  const AccountRecord account = store_.account();
  if (!verifyMasterPassword(keysOf(account), masterPassword)) throw std::runtime_error("Invalid master password");
  api::deleteOrganization(store_.api(), organizationId, serverPasswordHash(keysOf(account), masterPassword));
  syncQuietly();
}

std::optional<std::string> OrganizationActions::saveCollection(std::string_view organizationId,
                                                               std::optional<std::string_view> collectionId,
                                                               std::string_view name) {
  const std::string_view trimmed = trimWhiteSpace(name);
  const auto ring = store_.requireKeyRing();
  const SymmetricKey* key = findOrganizationKey(*ring, organizationId);
  // A missing key ends here with no result, whereas a key of the wrong length has already thrown
  // in findOrganizationKey.
  if (trimmed.empty() || !key) return std::nullopt;
  const std::string encrypted = encryptText(trimmed, *key);
  std::string id;
  if (collectionId) {
    api::renameCollection(store_.api(), organizationId, *collectionId, encrypted);
    id = *collectionId;
  } else {
    // An answer without an id gives an empty string, which is still a value and not nullopt.
    id = textField(api::createCollection(store_.api(), organizationId, encrypted), "id");
  }
  syncQuietly();
  return id;
}

void OrganizationActions::deleteCollection(std::string_view organizationId, std::string_view collectionId) {
  api::deleteCollection(store_.api(), organizationId, collectionId);
  syncQuietly();
}

// If this threw, an accepted change would look like a failed one, and repeating create, for
// instance, would make a second organization.
void OrganizationActions::syncQuietly() {
  try {
    store_.syncSilently();
  } catch (const std::exception& error) {
    std::cerr << "Sync after an organization change failed: " << error.what() << '\n';
  }
}

}  // namespace zandrel
