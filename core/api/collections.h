#pragma once
// Collection endpoints; `encryptedName` is the name as an EncString text under the organisation key.
#include <string_view>

#include "api/api_client.h"

namespace zandrel::api {

// The collection records (`data`); empty when the answer has none.
Json listCollections(ApiClient& client, std::string_view organizationId);
// `users` lists the member access records (empty gives nobody extra access). Gives the server's
// record of the new collection.
Json createCollection(ApiClient& client, std::string_view organizationId, std::string_view encryptedName,
                      const Json& users = Json::array());
// Keeps the collection's external id, groups and users as the server reports them; when the
// details cannot be read the rename still goes out, with none of them.
void renameCollection(ApiClient& client, std::string_view organizationId, std::string_view collectionId,
                      std::string_view encryptedName);
void deleteCollection(ApiClient& client, std::string_view organizationId, std::string_view collectionId);

}  // namespace zandrel::api
