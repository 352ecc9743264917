// Registration, sign-in with and without two-step login, and the master-password change against
// the real devserver.
#include "api/api_itest_harness.h"
#include "api/sync.h"
#include "crypto/user_key.h"

namespace zandrel {
namespace {

using test::ApiHarness;

// SignInBuildsTheAccountRecord signs in with a padded, mixed-case spelling of this address and
// expects the record to hold exactly this text, so it must stay trimmed and in lower case.
const std::string EMAIL = "identity@example.test";
const std::string PASSWORD = "a long and typed master password";

// Names the stored token by kind and address. The tests use it both to read what sign-in saved and
// to plant a token for it, so it must match the id that sign-in uses.
SecretId rememberedTokenOf(const std::string& email) { return {std::string(secret_kind::TwoFactorToken), email}; }

// Takes the code from the last mail in the outbox, so call it after the sign-in attempt that sends
// one. An empty outbox throws here, because back() on an empty array is undefined.
std::string lastEmailedCode(ApiHarness& h, const std::string& email) {
  const Json mails = Json(h.server.outbox(email));
  if (mails.empty()) throw std::runtime_error("no mail was sent");
  return mails.back()["code"].get<std::string>();
}

// GoogleTest builds a new fixture for each test, so each one starts with its own harness and with
// EMAIL already registered under PASSWORD.
class Identity : public ::testing::Test {
 protected:
  Identity() { h.registerUser(EMAIL, PASSWORD); }

  // Finds a form field in the most recent token request. The value is returned as it was sent,
  // still form-encoded, and a field that is absent gives nullopt while an empty one gives "". At
  // least one token request must have been made, since grants.back() needs an element.
  std::optional<std::string> lastGrantField(const std::string& name) const {
    const auto grants = h.http.matching("POST", "/identity/connect/token");
    const std::string body = test::bodyTextOf(grants.back());
    // The "=" makes the whole name count: a search for "user" does not stop at "username=...".
    const std::string key = name + "=";
    for (std::size_t start = 0; start < body.size();) {
      // The last field has no "&" after it; min() turns npos into the body's length, and the next
      // start then lies past the end and stops the loop.
      const auto end = std::min(body.find('&', start), body.size());
      const std::string_view field(body.data() + start, end - start);
      if (field.starts_with(key)) return std::string(field.substr(key.size()));
      start = end + 1;
    }
    return std::nullopt;
  }

  ApiHarness h;
};

TEST_F(Identity, SignInBuildsTheAccountRecord) {
  EXPECT_EQ(api::fetchKdfConfig(h.client, EMAIL), test::kCheapServerKdf);
  const auto result =
      api::loginWithPassword(h.client, h.server.baseUrl(), "  Identity@Example.TEST ", PASSWORD, nullptr, std::nullopt);
  const AccountRecord& account = result.account;
  EXPECT_EQ(account.serverUrl, h.server.baseUrl());
  EXPECT_FALSE(account.userId.empty());
  EXPECT_EQ(account.email, EMAIL);
  EXPECT_EQ(account.name, "Test User");
  EXPECT_EQ(account.kdf, test::kCheapServerKdf);
  // ASSERT, not EXPECT, because the lines below dereference the tokens.
  ASSERT_TRUE(account.tokens);
  EXPECT_FALSE(account.tokens->refreshToken.empty());
  EXPECT_EQ(account.localPasswordHash, prepareLogin(EMAIL, PASSWORD, test::kCheapServerKdf).localHash);
  ASSERT_TRUE(account.encPrivateKey);
  // The record unlocks offline with the same password and yields the same user key.
  const AccountKeys keys = keysOf(account);
  EXPECT_EQ(unlockUserKey(keys, PASSWORD).userKey.key(), result.userKey.key());

  // The sync request below needs the bearer token, so the new tokens go to the harness first.
  h.signIn(*account.tokens);
  const Json sync = Json::parse(api::fetchSync(h.client));
  EXPECT_EQ(sync["profile"]["id"], account.userId);
}

TEST_F(Identity, AWrongPasswordShowsTheServersMessage) {
  // EXPECT_THROW would check only the type; the status and the text shown to the user matter here
  // too.
  try {
    h.login(EMAIL, "not the password");
    FAIL() << "expected an ApiError";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.status(), 400);
    EXPECT_STREQ(error.what(), "Username or password is incorrect. Try again.");
  }
}

TEST_F(Identity, TwoStepLoginWithARememberedDevice) {
  h.server.setTwoFactor(EMAIL, {{"1", Json::object()}});
  // One prepared login is passed to all four sign-ins below.
  const PreparedLogin prepared = api::prepareLoginFor(h.client, EMAIL, PASSWORD);
  try {
    api::loginWithPassword(h.client, h.server.baseUrl(), EMAIL, PASSWORD, &prepared, std::nullopt);
    FAIL() << "expected TwoFactorRequired";
  } catch (const TwoFactorRequired& required) {
    EXPECT_STREQ(required.what(), "Two-step login required");
    EXPECT_EQ(required.providers(), std::vector<int>{1});
    EXPECT_TRUE(required.providerData().contains("1"));
  }

  // The trailing letter keeps this answer from matching a code made only of digits.
  const TwoFactorAnswer wrong{1, "000000x", false};
  EXPECT_THROW(api::loginWithPassword(h.client, h.server.baseUrl(), EMAIL, PASSWORD, &prepared, wrong),
               TwoFactorRequired);

  // The final true asks the server to remember this device, which is what puts a token into the
  // secret store.
  const TwoFactorAnswer answer{1, lastEmailedCode(h, EMAIL), true};
  api::loginWithPassword(h.client, h.server.baseUrl(), EMAIL, PASSWORD, &prepared, answer);
  EXPECT_EQ(lastGrantField("twoFactorRemember"), "1");
  const auto remembered = h.secrets.get(rememberedTokenOf(EMAIL));
  ASSERT_TRUE(remembered);

  // The next sign-in on this device needs no code.
  api::loginWithPassword(h.client, h.server.baseUrl(), EMAIL, PASSWORD, &prepared, std::nullopt);
  // The saved token now goes out in place of a code, under provider 5 and without asking to be
  // remembered again.
  EXPECT_EQ(lastGrantField("twoFactorToken"), std::string(*remembered));
  EXPECT_EQ(lastGrantField("twoFactorProvider"), "5");
  EXPECT_EQ(lastGrantField("twoFactorRemember"), "0");
}

TEST_F(Identity, ARememberedTokenTheServerRefusesIsForgotten) {
  h.server.setTwoFactor(EMAIL, {{"1", Json::object()}});
  // Planted before any sign-in, so the first attempt has a token to send and the server has one to
  // refuse.
  h.secrets.put(rememberedTokenOf(EMAIL), "stale-token");
  EXPECT_THROW(h.login(EMAIL, PASSWORD), TwoFactorRequired);
  EXPECT_EQ(lastGrantField("twoFactorToken"), "stale-token");
  EXPECT_FALSE(h.secrets.get(rememberedTokenOf(EMAIL)));

  // Both attempts end in the same exception; only the request tells them apart. The second has no
  // twoFactorToken field at all.
  EXPECT_THROW(h.login(EMAIL, PASSWORD), TwoFactorRequired);
  EXPECT_EQ(lastGrantField("twoFactorToken"), std::nullopt);
}

TEST_F(Identity, ChangingTheMasterPasswordKeepsTheUserKey) {
  const auto before = h.login(EMAIL, PASSWORD);
  const std::string newPassword = "an entirely new master password";
  api::changeMasterPassword(h.client, before.account, before.userKey, PASSWORD, newPassword, "new hint");

  const auto changed = api::loginWithPassword(h.client, h.server.baseUrl(), EMAIL, newPassword, nullptr, std::nullopt);
  EXPECT_EQ(changed.userKey.key(), before.userKey.key());
  // The user key stays the same while its protected form changes, so data encrypted with that key
  // stays readable.
  EXPECT_NE(changed.account.protectedUserKey, before.account.protectedUserKey);
  EXPECT_THROW(h.login(EMAIL, PASSWORD), ApiError);
}

TEST_F(Identity, RegisteringATakenAddressShowsTheServersMessage) {
  try {
    // The fixture's constructor has already registered EMAIL, which makes this the duplicate.
    h.registerUser(EMAIL, PASSWORD);
    FAIL() << "expected an ApiError";
  } catch (const ApiError& error) {
    EXPECT_EQ(error.status(), 400);
    EXPECT_NE(std::string(error.what()).find("already taken"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace zandrel
