/*
 * Maps a role to its label through a switch without a default, so User and unnamed numbers share
 * the final return.
 */
#include "vault/vault_enums.h"

namespace zandrel {

std::string_view organizationUserTypeLabel(OrganizationUserType type) {
  switch (type) {
    case OrganizationUserType::Owner:
      return "Owner";
    case OrganizationUserType::Admin:
      return "Admin";
    case OrganizationUserType::Manager:
      return "Manager";
    case OrganizationUserType::User:
      break;
  }
  return "User";
}

}  // namespace zandrel
