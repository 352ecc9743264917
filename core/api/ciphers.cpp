/*
 * Maps each item operation to one HTTP request on the caller's `ApiClient`. Creating and updating
 * return the server's answer, while the other calls discard it, so a caller that needs the new
 * state has to read it separately. Item bodies are passed on as given, with no check of their
 * fields.
 */
#include "api/ciphers.h"

#include "api/path_segment.h"

namespace zandrel::api {

namespace {

// `suffix` is appended unchanged and must bring its own leading slash; only the id goes through
// `pathSegment`. Without a suffix this is the path for updating or permanently deleting the item.
std::string cipherPath(std::string_view id, std::string_view suffix = {}) {
  return "/api/ciphers/" + pathSegment(id) + std::string(suffix);
}

}  // namespace

Json createCipher(ApiClient& client, const Json& cipherRequest) {
  return client.request("POST", "/api/ciphers", jsonBody(cipherRequest));
}

Json createOrganizationCipher(ApiClient& client, const Json& cipherRequest,
                              const std::vector<std::string>& collectionIds) {
  return client.request("POST", "/api/ciphers/create",
                        jsonBody(Json{{"cipher", cipherRequest}, {"collectionIds", collectionIds}}));
}

Json updateCipher(ApiClient& client, std::string_view id, const Json& cipherRequest) {
  return client.request("PUT", cipherPath(id), jsonBody(cipherRequest));
}

void shareCipher(ApiClient& client, std::string_view id, const Json& cipherRequest,
                 const std::vector<std::string>& collectionIds) {
  client.request("PUT", cipherPath(id, "/share"),
                 jsonBody(Json{{"cipher", cipherRequest}, {"collectionIds", collectionIds}}));
}

void updateCipherCollections(ApiClient& client, std::string_view id, const std::vector<std::string>& collectionIds) {
  client.request("PUT", cipherPath(id, "/collections"), jsonBody(Json{{"collectionIds", collectionIds}}));
}

// Both fields go out on every call, and a missing folder is written as null instead of being left
// out: `std::nullopt` with true gives `{"folderId":null,"favorite":true}`.
void updateCipherPartial(ApiClient& client, std::string_view id, const std::optional<std::string>& folderId,
                         bool favorite) {
  client.request("PUT", cipherPath(id, "/partial"),
                 jsonBody(Json{{"folderId", textOrNull(folderId)}, {"favorite", favorite}}));
}

// A PUT on the `/delete` sub-path, which `restoreCipher` can undo. The DELETE verb on the bare
// path is the permanent one.
void softDeleteCipher(ApiClient& client, std::string_view id) { client.request("PUT", cipherPath(id, "/delete")); }

void deleteCipherPermanently(ApiClient& client, std::string_view id) { client.request("DELETE", cipherPath(id)); }

void restoreCipher(ApiClient& client, std::string_view id) { client.request("PUT", cipherPath(id, "/restore")); }

void importCiphers(ApiClient& client, const Json& importRequest) {
  // `Bytes` matches the other overload exactly, so this does not call itself.
  importCiphers(client, bytesOf(importRequest.dump()));
}

void importCiphers(ApiClient& client, Bytes importRequestText) {
  RequestOptions options;
  // Already serialised text bypasses `jsonBody`, so this function neither parses it nor notices
  // malformed JSON.
  options.jsonText = std::move(importRequestText);
  client.request("POST", "/api/ciphers/import", std::move(options));
}

}  // namespace zandrel::api
