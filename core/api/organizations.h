#pragma once
// Organisation and member endpoints. `organizationRequest` is the body the organisations module
// builds; `planType` 0 is appended here.
#include <string>
#include <string_view>
#include <vector>

#include "api/api_client.h"

namespace zandrel::api {

// The server's record of the new organisation; its `id` names it.
Json createOrganization(ApiClient& client, const Json& organizationRequest);
void leaveOrganization(ApiClient& client, std::string_view organizationId);
void deleteOrganization(ApiClient& client, std::string_view organizationId, std::string_view serverHash);

// The member records (`data`), with their collections; empty when the answer has none.
Json listMembers(ApiClient& client, std::string_view organizationId);
// `collections` is the list of collection access records for the new members.
void inviteMembers(ApiClient& client, std::string_view organizationId, const std::vector<std::string>& emails, int type,
                   const Json& collections);
// The member's public key (base64 SPKI), needed to wrap the organisation key for them.
std::string memberPublicKey(ApiClient& client, std::string_view userId);
void confirmMember(ApiClient& client, std::string_view organizationId, std::string_view memberId,
                   std::string_view wrappedOrganizationKey);
void removeMember(ApiClient& client, std::string_view organizationId, std::string_view memberId);

}  // namespace zandrel::api
