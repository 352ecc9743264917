#pragma once
// The demo vault: one account holding an item of every kind, in folders, an organisation with
// collections, the trash, an attachment and a send, so that anyone (and every end-to-end test)
// starts from the same known content. Everything goes through the core's own server client and
// encryption.
#include <string>

#include <nlohmann/json.hpp>

namespace zandrel::demo {

struct SeedOptions {
  std::string serverUrl;
  std::string email;
  std::string password;
  bool fastKdf = false;  // Argon2id with 2 passes over 16 MiB in 1 lane, for quick tests
  int extraLogins = 0;   // generated logins imported in bulk, for large-vault measurements
  // The manifest also gives the user key ("userKey": {"encKey", "macKey"} in hex), for tests that
  // look for it in the memory of a locked app. Only ever for throwaway test accounts.
  bool withUserKey = false;
};

// Registers the account and fills it; an account that already exists is only signed in and
// read, never changed. Either way gives the manifest:
// {email, password, userId, organizationId, folders:{name:id}, collections:{name:id},
//  items:{name:id}, sendId}, and userKey when asked.
nlohmann::ordered_json seedDemoVault(const SeedOptions& options);

}  // namespace zandrel::demo
