// A sync answer as the server sends it: the profile the account record takes from it, the whole
// vault decrypted from it with the corpus key, and the account-restricted export made from it as
// stored, which must always be JSON.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "accounts/sync_profile.h"
#include "fuzz_input.h"
#include "transfer/encrypted_export.h"
#include "vault/vault_decryption.h"

using namespace zandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::textOf(data, size);
  try {
    const SyncProfile profile = readSyncProfile(std::string(text));
    if (profile.avatarColor && profile.avatarColor->size() != 7) __builtin_trap();
  } catch (const std::invalid_argument&) {
    return 0;  // refused before anything is decrypted, as the sync does
  }
  const KeyRing ring{fuzz::corpusUserKey(), {}};
  (void)decryptVault(text, ring);
  try {
    if (!nlohmann::json::accept(exportAccountRestricted(text, ring.userKey))) __builtin_trap();
  } catch (const std::invalid_argument&) {
    // the stream reader refused what the sync's reader took: nothing was written
  }
  return 0;
}
