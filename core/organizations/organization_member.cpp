/*
 * Reads the server's member list leniently, so that one odd record does not cost the others, and
 * gives the labels for their status values.
 */
#include "organizations/organization_member.h"

namespace zandrel {
namespace {

// Null, missing and non-string values all give nullopt, which keeps an absent userId apart from an
// empty one.
std::optional<std::string> textOf(const Json& record, std::string_view key) {
  const Json* value = firstPresent(record, {key});
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

int numberOf(const Json& record, std::string_view key, int otherwise) {
  return intValue(firstPresent(record, {key})).value_or(otherwise);
}

}  // namespace

std::string_view memberStatusLabel(int status) {
  // The enum's underlying type is int, so casting an unknown value is well defined; it matches no
  // case and reaches the empty label.
  switch (static_cast<OrganizationUserStatusType>(status)) {
    case OrganizationUserStatusType::Revoked:
      return "Revoked";
    case OrganizationUserStatusType::Invited:
      return "Invited";
    case OrganizationUserStatusType::Accepted:
      return "Needs confirmation";
    case OrganizationUserStatusType::Confirmed:
      return "Confirmed";
  }
  return "";
}

std::vector<OrganizationMember> readMembers(const Json& list) {
  std::vector<OrganizationMember> members;
  if (!list.is_array()) return members;
  for (const Json& record : list) {
    if (!record.is_object()) continue;
    auto id = textOf(record, "id");
    if (!id) continue;
    // An unreadable status becomes -2 because -1 already means Revoked.
    members.push_back(OrganizationMember{std::move(*id), textOf(record, "userId"), textOf(record, "name").value_or(""),
                                         textOf(record, "email").value_or(""), numberOf(record, "type", -1),
                                         numberOf(record, "status", -2)});
  }
  return members;
}

}  // namespace zandrel
