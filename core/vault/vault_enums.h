#pragma once
// The item enumerations. Their numbers are what the server sends and stores, so values outside
// the named members (a newer server's item type, say) are kept as they are rather than rejected.
#include <string_view>

namespace zandrel {

enum class CipherType : int { Login = 1, SecureNote = 2, Card = 3, Identity = 4, SshKey = 5 };

enum class FieldType : int { Text = 0, Hidden = 1, Boolean = 2, Linked = 3 };

// The match rule of a website. A missing rule ("Default") is an empty optional where it is held.
enum class UriMatchType : int { Domain = 0, Host = 1, StartsWith = 2, Exact = 3, RegularExpression = 4, Never = 5 };

enum class CipherRepromptType : int { None = 0, Password = 1 };

// The user's role in an organisation.
enum class OrganizationUserType : int { Owner = 0, Admin = 1, User = 2, Manager = 3 };

// The linked login fields a custom field of type Linked may name.
inline constexpr int kLinkedUsername = 100;
inline constexpr int kLinkedPassword = 101;

// "Owner", "Admin", "User", "Manager"; any other value reads "User".
std::string_view organizationUserTypeLabel(OrganizationUserType type);

}  // namespace zandrel
