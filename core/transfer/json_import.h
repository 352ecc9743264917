#pragma once
// The importer of this application's JSON exports, in all three forms: plain, bound to an
// account's user key, and protected by a file password.
#include <optional>
#include <stdexcept>
#include <string_view>

#include "api/json.h"
#include "crypto/bytes.h"
#include "crypto/symmetric_key.h"
#include "transfer/import_result.h"
#include "transfer/transfer_control.h"

namespace zandrel {

inline constexpr std::string_view kImportPasswordNeededMessage =
    "This file is password protected. Please enter the file password.";
inline constexpr std::string_view kInvalidFilePassword = "Invalid file password.";
inline constexpr std::string_view kExportOfAnotherAccount =
    "This export was encrypted by a different account and cannot be imported here.";

// A password-protected file read without a file password; the front end then asks for one.
class ImportPasswordNeeded : public std::runtime_error {
 public:
  ImportPasswordNeeded() : std::runtime_error(std::string(kImportPasswordNeededMessage)) {}
};

struct ImportKeys {
  std::optional<SymmetricKey> userKey;  // for account-restricted files
  std::optional<SecureString> filePassword;
};

// Throws the parser's message for text that is not JSON, and refuses nesting deeper than any
// export has.
Json parseImportJson(std::string_view text);

ImportResult importQuorvathJson(std::string_view text, const ImportKeys& keys, TransferControl* control = nullptr);

// A new item (no id, folder or organisation) from one item of the JSON file; never a passkey.
// Throws for an item whose type is none of the five.
CipherView importItemToCipher(const Json& item);

}  // namespace zandrel
