#pragma once
// A membership as the server lists it to the organisation's administrators.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "api/json.h"

namespace zandrel {

enum class OrganizationUserStatusType : int { Revoked = -1, Invited = 0, Accepted = 1, Confirmed = 2 };

struct OrganizationMember {
  std::string id;                     // the membership
  std::optional<std::string> userId;  // none until the invitation is accepted
  std::string name;
  std::string email;
  int type = 0;    // the role, as sent: an unknown value is kept, not guessed
  int status = 0;  // as sent, for the same reason
};

// Empty for a value outside OrganizationUserStatusType.
std::string_view memberStatusLabel(int status);

// Records that are not objects, or have no id, are skipped; absent texts read as empty.
std::vector<OrganizationMember> readMembers(const Json& list);

}  // namespace zandrel
