/*
 * Creates, renames and deletes folders with one request each. Names arrive already encrypted, so
 * no key is needed here; creating and updating hand back the server's answer.
 */
#include "api/folders.h"

#include "api/path_segment.h"

namespace zandrel::api {

Json createFolder(ApiClient& client, std::string_view encryptedName) {
  return client.request("POST", "/api/folders", jsonBody(Json{{"name", encryptedName}}));
}

Json updateFolder(ApiClient& client, std::string_view id, std::string_view encryptedName) {
  return client.request("PUT", "/api/folders/" + pathSegment(id), jsonBody(Json{{"name", encryptedName}}));
}

void deleteFolder(ApiClient& client, std::string_view id) {
  client.request("DELETE", "/api/folders/" + pathSegment(id));
}

}  // namespace zandrel::api
