/*
 * Sends the collection requests of one organisation through the caller's `ApiClient`. Listing,
 * creating and deleting take one request each. Renaming takes a read and then a write, because its
 * PUT body carries the external id, groups and users next to the name.
 */
#include "api/collections.h"

#include <iostream>

#include "api/list_answer.h"
#include "api/path_segment.h"

namespace zandrel::api {

namespace {

std::string collectionsPath(std::string_view organizationId) {
  return "/api/organizations/" + pathSegment(organizationId) + "/collections";
}

std::string collectionPath(std::string_view organizationId, std::string_view collectionId) {
  return collectionsPath(organizationId) + "/" + pathSegment(collectionId);
}

// Gives an empty array when the field is absent or holds something else, so the PUT body has a
// list in either case.
Json listOr(const Json& details, const char* field) {
  const Json* value = firstPresent(details, {field});
  return value && value->is_array() ? *value : Json::array();
}

}  // namespace

Json listCollections(ApiClient& client, std::string_view organizationId) {
  return dataList(client.request("GET", collectionsPath(organizationId)));
}

Json createCollection(ApiClient& client, std::string_view organizationId, std::string_view encryptedName,
                      const Json& users) {
  return client.request(
      "POST", collectionsPath(organizationId),
      jsonBody(Json{{"name", encryptedName}, {"externalId", nullptr}, {"groups", Json::array()}, {"users", users}}));
}

void renameCollection(ApiClient& client, std::string_view organizationId, std::string_view collectionId,
                      std::string_view encryptedName) {
  // Stays an empty object when the read throws, because the assignment below is then never
  // reached. The lookups after it find nothing and produce null, `[]` and `[]`.
  Json details = Json::object();
  try {
    details = client.request("GET", collectionPath(organizationId, collectionId) + "/details");
  } catch (const std::exception& error) {
    // Not an error for the rename: it goes out with no external id, groups or users.
    std::cerr << "Collection details unavailable: " << error.what() << '\n';
  }
  // Passed on with whatever type the server gave it; without a value an explicit null is sent, so
  // the field is still there.
  const Json* externalId = firstPresent(details, {"externalId"});
  client.request("PUT", collectionPath(organizationId, collectionId),
                 jsonBody(Json{{"name", encryptedName},
                               {"externalId", externalId ? *externalId : Json(nullptr)},
                               {"groups", listOr(details, "groups")},
                               {"users", listOr(details, "users")}}));
}

void deleteCollection(ApiClient& client, std::string_view organizationId, std::string_view collectionId) {
  client.request("DELETE", collectionPath(organizationId, collectionId));
}

}  // namespace zandrel::api
