#pragma once
// Item endpoints. `cipherRequest` is the encrypted item body the vault builds; answers are the
// saved cipher records as the server returns them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/api_client.h"

namespace zandrel::api {

Json createCipher(ApiClient& client, const Json& cipherRequest);
Json createOrganizationCipher(ApiClient& client, const Json& cipherRequest,
                              const std::vector<std::string>& collectionIds);
Json updateCipher(ApiClient& client, std::string_view id, const Json& cipherRequest);
// Moves a personal item into an organisation; the request is re-encrypted with its key.
void shareCipher(ApiClient& client, std::string_view id, const Json& cipherRequest,
                 const std::vector<std::string>& collectionIds);
void updateCipherCollections(ApiClient& client, std::string_view id, const std::vector<std::string>& collectionIds);
// Sends the item's current folder with the new favourite value.
void updateCipherPartial(ApiClient& client, std::string_view id, const std::optional<std::string>& folderId,
                         bool favorite);
void softDeleteCipher(ApiClient& client, std::string_view id);
void deleteCipherPermanently(ApiClient& client, std::string_view id);
void restoreCipher(ApiClient& client, std::string_view id);
// `importRequest` holds `ciphers`, `folders` and `folderRelationships` in that order.
void importCiphers(ApiClient& client, const Json& importRequest);
// The same request already written as JSON text.
void importCiphers(ApiClient& client, Bytes importRequestText);

}  // namespace zandrel::api
