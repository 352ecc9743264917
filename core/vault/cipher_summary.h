#pragma once
// How an item presents itself in lists: type labels, the one-line summary under its name, the
// website it can launch and that website's icon.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "vault/cipher_view.h"

namespace zandrel {

struct CipherTypeLabels {
  CipherType type;
  std::string_view label;
  std::string_view lowerCaseLabel;
  std::string_view pluralLabel;
};

// In display order, which is not the numeric order.
inline constexpr std::array<CipherTypeLabels, 5> kCipherTypeLabels = {{
    {CipherType::Login, "Login", "login", "Logins"},
    {CipherType::Card, "Card", "card", "Cards"},
    {CipherType::Identity, "Identity", "identity", "Identities"},
    {CipherType::SecureNote, "Secure note", "note", "Secure notes"},
    {CipherType::SshKey, "SSH key", "SSH key", "SSH keys"},
}};

// None for a type outside the known five.
const CipherTypeLabels* cipherTypeLabels(CipherType type);

// A login with a non-empty authenticator key (the "Verification codes" of the sidebar).
bool hasAuthenticatorKey(const CipherView& item);

std::string cipherSubtitle(const CipherView& item);

// The first website of a login that reads like an address (a http(s) scheme, or a host name with
// a dot and a top-level name), trimmed; none otherwise.
std::optional<std::string> launchableUri(const CipherView& item);

// What the desktop's browser is handed for a launchable website: "https://" is put in front of
// a text without a scheme.
std::string launchTarget(std::string_view uri);

// The host name of a website, read as a URL ("https://" put in front of a text without "://"),
// in its ASCII form; none when the text does not read as an address with a host.
std::optional<std::string> websiteHost(std::string_view website);

// The server's icon address for a website written with an http or https scheme: only its host
// name travels, and only when that is a DNS name with a dot. A website without a scheme gets no
// icon: any text of an item can be made to stand in that field by a server that moves encrypted
// values between fields, and a password like "Summer.Time" reads as a host name.
std::optional<std::string> iconUrl(std::string_view serverUrl, std::string_view website);

}  // namespace zandrel
