/*
 * Validates and trims the texts of a new organization, generates its keys and sends everything in
 * one request. The generated keys are not returned, so the caller gets the organization key back
 * only by unwrapping the copy the server stores.
 */
#include "organizations/organization_creation.h"

#include <stdexcept>

#include "api/organizations.h"
#include "crypto/enc_string.h"
#include "crypto/encoding.h"
#include "crypto/rsa.h"
#include "crypto/symmetric_key.h"
#include "generators/unicode_text.h"

namespace zandrel {

Json createOrganization(ApiClient& client, const NewOrganization& organization, ByteView ownPublicKey) {
  const std::string_view name = trimWhiteSpace(organization.name);
  if (name.empty()) throw std::runtime_error("Organization name is required");
  std::string_view collectionName = trimWhiteSpace(organization.collectionName);
  // Chosen before encryption, because the server cannot tell that an encrypted name is blank.
  if (collectionName.empty()) collectionName = kDefaultCollectionName;

  const SymmetricKey organizationKey = SymmetricKey::generate();
  const RsaKeyPair keyPair = generateRsaKeyPair();
  // The name and billing email go as plain text, while the collection name and private key are
  // encrypted with the new key.
  return api::createOrganization(
      client, Json{{"name", name},
                   {"billingEmail", trimWhiteSpace(organization.billingEmail)},
                   {"collectionName", encryptText(collectionName, organizationKey)},
                   {"key", rsaEncrypt(organizationKey.key(), ownPublicKey)},
                   {"keys",
                    {{"publicKey", toBase64(keyPair.publicKey)},
                     {"encryptedPrivateKey", encryptBytes(keyPair.privateKey, organizationKey).toString()}}}});
}

}  // namespace zandrel
