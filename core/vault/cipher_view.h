#pragma once
// The decrypted vault item every screen reads, with its sub-records, and its JSON form (the
// member names and order the page, the command line and the export read).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "vault/vault_enums.h"

namespace zandrel {

struct LoginUriView {
  std::string uri;
  std::optional<UriMatchType> match;

  bool operator==(const LoginUriView&) const = default;
};

struct LoginView {
  std::string username;
  std::string password;
  std::string totp;
  std::optional<std::string> passwordRevisionDate;
  std::vector<LoginUriView> uris;
  bool hasPasskey = false;

  bool operator==(const LoginView&) const = default;
};

struct CardView {
  std::string cardholderName;
  std::string brand;
  std::string number;
  std::string expMonth;
  std::string expYear;
  std::string code;

  bool operator==(const CardView&) const = default;
};

// The identity keys a new identity starts with, in their display and wire order.
inline constexpr std::array<std::string_view, 18> kIdentityFieldNames = {
    "title",    "firstName", "middleName", "lastName",   "address1",       "address2",
    "address3", "city",      "state",      "postalCode", "country",        "company",
    "email",    "phone",     "ssn",        "username",   "passportNumber", "licenseNumber"};

// A decrypted identity holds exactly the keys the server sent, in the order it sent them, so an
// identity written by a newer client round-trips unchanged. A key that is missing reads as empty.
struct IdentityView {
  std::vector<std::pair<std::string, std::string>> entries;

  static IdentityView empty();
  std::string_view get(std::string_view key) const;
  void set(std::string_view key, std::string value);

  bool operator==(const IdentityView&) const = default;
};

struct SecureNoteView {
  int type = 0;

  bool operator==(const SecureNoteView&) const = default;
};

struct SshKeyView {
  std::string privateKey;
  std::string publicKey;
  std::string keyFingerprint;

  bool operator==(const SshKeyView&) const = default;
};

struct FieldView {
  std::string name;
  std::string value;
  FieldType type = FieldType::Text;
  std::optional<int> linkedId;

  bool operator==(const FieldView&) const = default;
};

struct PasswordHistoryView {
  std::string password;
  std::string lastUsedDate;

  bool operator==(const PasswordHistoryView&) const = default;
};

struct AttachmentView {
  std::string id;
  std::string url;
  std::string fileName;
  std::optional<std::string> key;  // the attachment's own raw key in base64
  std::string size;
  std::string sizeName;

  bool operator==(const AttachmentView&) const = default;
};

struct CipherView {
  std::string id;
  std::optional<std::string> organizationId;
  std::optional<std::string> folderId;
  CipherType type = CipherType::Login;
  std::string name;
  std::string notes;
  bool favorite = false;
  bool edit = true;
  bool viewPassword = true;
  bool organizationUseTotp = true;
  CipherRepromptType reprompt = CipherRepromptType::None;
  std::optional<LoginView> login;
  std::optional<CardView> card;
  std::optional<IdentityView> identity;
  std::optional<SecureNoteView> secureNote;
  std::optional<SshKeyView> sshKey;
  std::vector<FieldView> fields;
  std::vector<PasswordHistoryView> passwordHistory;
  std::vector<AttachmentView> attachments;
  std::vector<std::string> collectionIds;
  std::string creationDate;
  std::string revisionDate;
  std::optional<std::string> deletedDate;
  std::optional<std::string> key;  // the item's own key, still encrypted, exactly as received
  bool decryptionFailed = false;

  bool inTrash() const { return deletedDate.has_value(); }

  bool operator==(const CipherView&) const = default;
};

// The empty item a new item starts from.
CipherView newCipherView(CipherType type, std::optional<std::string> folderId = std::nullopt);

// `decryptionFailed` appears only when set; it never travels to the server.
nlohmann::ordered_json toJson(const CipherView& view);
// Reads what the page hands back (an item being saved). Lenient like the wire reader: a missing
// or mistyped member takes the value of a new item. Throws std::invalid_argument for a non-object.
CipherView cipherViewFromJson(const nlohmann::json& json);

}  // namespace zandrel
