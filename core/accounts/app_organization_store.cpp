/*
 * Answers the organisation actions' questions about the signed-in account from the application
 * store, throwing when there is none, and leaves finding the private key to a shared helper.
 */
#include "accounts/app_organization_store.h"

#include <stdexcept>

#include "accounts/stored_profile.h"

namespace zandrel {

AccountRecord AppOrganizationStore::account() const {
  auto account = store_.activeAccount();
  if (!account) throw std::runtime_error("No account is signed in");
  return std::move(*account);
}

std::optional<std::string> AppOrganizationStore::encryptedPrivateKey(const AccountRecord& account) const {
  return ownEncryptedPrivateKey(store_, account);
}

}  // namespace zandrel
