#pragma once
// A new organisation and its keys, made here on this machine: the server only ever sees the
// organisation key wrapped for the creator's public key.
#include <string>
#include <string_view>

#include "api/api_client.h"
#include "crypto/bytes.h"

namespace zandrel {

inline constexpr std::string_view kDefaultCollectionName = "Default collection";

struct NewOrganization {
  std::string_view name;
  std::string_view billingEmail;
  std::string_view collectionName;  // empty after trimming: kDefaultCollectionName
};

// A fresh 64-byte organisation key and a 2048-bit key pair; the request carries the key wrapped
// for `ownPublicKey` (SPKI) and the private key and first collection name under the new key.
// Throws "Organization name is required" before anything is made for a blank name. Gives the
// server's record of the organisation.
Json createOrganization(ApiClient& client, const NewOrganization& organization, ByteView ownPublicKey);

}  // namespace zandrel
