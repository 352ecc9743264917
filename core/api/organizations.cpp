/*
 * Maps each organisation and member operation to one request through ApiClient. Bringing in a
 * member takes several calls in order: inviteMembers, then memberPublicKey to get the key that the
 * caller wraps the organisation key with, then confirmMember with the wrapped result. Identifiers
 * pass through pathSegment, so a malformed one throws before its request is sent.
 */
#include "api/organizations.h"

#include "api/list_answer.h"
#include "api/path_segment.h"

namespace zandrel::api {

namespace {
// Only the id is checked. The suffix is appended as it is, since it may hold slashes and a query,
// so an id inside a suffix must go through pathSegment first.
std::string organizationPath(std::string_view id, std::string_view suffix = {}) {
  return "/api/organizations/" + pathSegment(id) + std::string(suffix);
}
}  // namespace

Json createOrganization(ApiClient& client, const Json& organizationRequest) {
  Json body = organizationRequest;
  // Set on a copy, so the caller's request stays unchanged; a planType already in it is
  // overwritten.
  body["planType"] = 0;
  return client.request("POST", "/api/organizations", jsonBody(std::move(body)));
}

void leaveOrganization(ApiClient& client, std::string_view organizationId) {
  client.request("POST", organizationPath(organizationId, "/leave"));
}

void deleteOrganization(ApiClient& client, std::string_view organizationId, std::string_view serverHash) {
  client.request("DELETE", organizationPath(organizationId), jsonBody(Json{{"masterPasswordHash", serverHash}}));
}

Json listMembers(ApiClient& client, std::string_view organizationId) {
  return dataList(client.request("GET", organizationPath(organizationId, "/users?includeCollections=true")));
}

void inviteMembers(ApiClient& client, std::string_view organizationId, const std::vector<std::string>& emails, int type,
                   const Json& collections) {
  client.request("POST", organizationPath(organizationId, "/users/invite"),
                 jsonBody(Json{{"emails", emails},
                               {"type", type},
                               {"collections", collections},
                               {"groups", Json::array()},
                               {"accessAll", false},
                               {"accessSecretsManager", false},
                               {"permissions", Json::object()}}));
}

// Takes the user's id, whereas confirmMember and removeMember take the id of the membership within
// the organisation.
std::string memberPublicKey(ApiClient& client, std::string_view userId) {
  const Json answer = client.request("GET", "/api/users/" + pathSegment(userId) + "/public-key");
  const Json* key = firstPresent(answer, {"publicKey"});
  // The request itself succeeded, hence status 200 in the error; the answer goes along with it.
  if (!key || !key->is_string()) throw ApiError("The server sent no public key for this member", 200, answer);
  return key->get<std::string>();
}

void confirmMember(ApiClient& client, std::string_view organizationId, std::string_view memberId,
                   std::string_view wrappedOrganizationKey) {
  client.request("POST", organizationPath(organizationId, "/users/" + pathSegment(memberId) + "/confirm"),
                 jsonBody(Json{{"key", wrappedOrganizationKey}}));
}

void removeMember(ApiClient& client, std::string_view organizationId, std::string_view memberId) {
  client.request("DELETE", organizationPath(organizationId, "/users/" + pathSegment(memberId)));
}

}  // namespace zandrel::api
