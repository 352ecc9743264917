/*
 * Runs one shared set of expectations against the in-memory, libsecret and fallback secret stores,
 * then tests what the fallback adds. With a primary that refuses every call, it shows that secrets
 * are kept in memory, that the primary is not asked again and that the warning is delivered once.
 * The libsecret test needs a private Secret Service and is skipped when none starts.
 */
#include <gtest/gtest.h>

#include "platform/fallback_secret_store.h"
#include "platform/libsecret_secret_store.h"
#include "platform/memory_secret_store.h"
#include "testsupport/private_secret_service.h"

namespace zandrel {
namespace {

const SecretId tokens{std::string(secret_kind::Tokens), "user-1"};
// This and the next id each differ from tokens in one part only, so a store that ignored the
// account or the kind would mix up entries.
const SecretId otherAccount{std::string(secret_kind::Tokens), "user-2"};
const SecretId otherKind{std::string(secret_kind::AutoUnlockKey), "user-1"};

// The behaviour every SecretStore shares.
void expectNamedEntries(SecretStore& store) {
  // The store must hold no entry for tokens at the start. What is put here is removed again, so
  // the caller can go on using the store.
  EXPECT_EQ(store.get(tokens), std::nullopt);
  EXPECT_NO_THROW(store.remove(tokens));
  store.put(tokens, "first");
  store.put(tokens, "second");
  store.put(otherKind, "key");
  EXPECT_EQ(store.get(tokens), SecureString("second"));
  EXPECT_EQ(store.get(otherKind), SecureString("key"));
  EXPECT_EQ(store.get(otherAccount), std::nullopt);
  store.remove(tokens);
  EXPECT_EQ(store.get(tokens), std::nullopt);
  EXPECT_EQ(store.get(otherKind), SecureString("key"));
  store.remove(otherKind);
}

TEST(MemorySecretStore, KeepsEntriesByKindAndAccount) {
  MemorySecretStore store;
  expectNamedEntries(store);
}

TEST(LibsecretSecretStore, KeepsEntriesInTheSecretService) {
  // Static, so a repeated run in one process reuses the service and still has the reason for
  // skipping.
  static std::string why;
  static const auto service = test::PrivateSecretService::start(why);
  if (!service) GTEST_SKIP() << "no private Secret Service: " << why;
  LibsecretSecretStore store;
  expectNamedEntries(store);
  store.put(tokens, "kept");
  // A second instance reads what the first wrote: the value lives in the service.
  EXPECT_EQ(LibsecretSecretStore().get(tokens), SecureString("kept"));
  store.remove(tokens);
}

// Stands in for a Secret Service that is missing or refuses every call, which the real daemon
// cannot be made to do on demand inside one process.
class RefusingSecretStore final : public SecretStore {
 public:
  int calls = 0;
  void put(const SecretId&, std::string_view) override { refuse(); }
  std::optional<SecureString> get(const SecretId&) override { refuse(); }
  void remove(const SecretId&) override { refuse(); }

 private:
  // Being noreturn lets get above end without returning a value.
  [[noreturn]] void refuse() {
    ++calls;
    throw SecretStoreError("The secret store is not available: no service");
  }
};

TEST(FallbackSecretStore, KeepsSecretsInMemoryAndWarnsOnceWhenTheServiceFails) {
  auto refusing = std::make_unique<RefusingSecretStore>();
  // Ownership moves into the fallback store below; this pointer only reads the count and relies on
  // that store keeping the object alive.
  auto* primary = refusing.get();
  FallbackSecretStore store(std::move(refusing));
  std::vector<std::string> warnings;
  store.setWarningHandler([&](const std::string& message) { warnings.push_back(message); });

  store.put(tokens, "in memory");
  EXPECT_TRUE(store.usingMemory());
  EXPECT_EQ(store.get(tokens), SecureString("in memory"));
  // Cleared because expectNamedEntries begins by expecting no such entry.
  store.remove(tokens);
  expectNamedEntries(store);
  EXPECT_EQ(primary->calls, 1);  // not asked again after the first failure
  EXPECT_EQ(warnings, std::vector<std::string>{std::string(FallbackSecretStore::UNAVAILABLE_WARNING)});
}

TEST(FallbackSecretStore, WarnsAHandlerThatArrivesAfterTheFailure) {
  FallbackSecretStore store(std::make_unique<RefusingSecretStore>());
  // The failure happens here, with no handler set, so the warning has to wait for one.
  EXPECT_EQ(store.get(tokens), std::nullopt);
  int warned = 0;
  store.setWarningHandler([&](const std::string&) { ++warned; });
  store.setWarningHandler([&](const std::string&) { ++warned; });
  // Both handlers raise the same count, so 1 means the waiting warning was not delivered a second
  // time.
  EXPECT_EQ(warned, 1);
}

TEST(FallbackSecretStore, UsesAWorkingStoreWithoutWarning) {
  auto memory = std::make_unique<MemorySecretStore>();
  auto* primary = memory.get();
  FallbackSecretStore store(std::move(memory));
  bool warned = false;
  store.setWarningHandler([&](const std::string&) { warned = true; });
  store.put(tokens, "value");
  // Asks the primary directly, to show that the value went there and not to the fallback's memory.
  EXPECT_EQ(primary->get(tokens), SecureString("value"));
  EXPECT_FALSE(store.usingMemory());
  EXPECT_FALSE(warned);
}

}  // namespace
}  // namespace zandrel
