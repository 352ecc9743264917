/*
 * Follows a user key through wrapping, unwrapping and unlocking, using real key derivation with
 * cheap settings. The Account fixture plays the registered user, and most tests alter one thing
 * about it, such as the password, the e-mail or the wrapped value, and check the key or the exact
 * error text that results. Unwrapping directly shows each cause by its own message, while
 * unlocking hides them all behind one.
 */
#include "crypto/user_key.h"

#include <gtest/gtest.h>

#include "crypto/crypto_error.h"
#include "crypto/enc_string.h"
#include "crypto/master_key.h"
#include "testsupport/cheap_kdf.h"
#include "testsupport/error_text.h"
#include "testsupport/unauthenticated_value.h"

namespace zandrel {
namespace {

using test::errorOf;
using test::kCheapKdf;

// An account as registration would leave it: user key wrapped under the master key of
// "correct horse" for the stored e-mail.
struct Account {
  // Members are initialised in the order they are declared, and later ones read earlier ones: the
  // master key needs the e-mail, the wrapped key needs both keys, and the hash needs the master
  // key. Reordering them would read members not yet built.
  std::string email = "Owner@Example.com";
  SymmetricKey userKey = SymmetricKey::generate();
  Bytes masterKey = deriveMasterKey("correct horse", email, kCheapKdf);
  std::string protectedUserKey = wrapUserKey(userKey, masterKey);
  std::string localHash = hashMasterKey("correct horse", masterKey, 2);

  AccountKeys keys() const { return AccountKeys{email, kCheapKdf, protectedUserKey, localHash, std::nullopt}; }
};

TEST(UserKey, WrapsAsType2UnderTheStretchedMasterKey) {
  const Account account;
  EXPECT_EQ(EncString::parse(account.protectedUserKey).encType, 2);
  EXPECT_EQ(decryptBytes(account.protectedUserKey, stretchKey(account.masterKey)), account.userKey.key());
  EXPECT_EQ(unwrapUserKey(account.protectedUserKey, account.masterKey).key(), account.userKey.key());
}

TEST(UserKey, Type0IsUnwrappedWithTheRawMasterKey) {
  const Account account;
  // Built with the master key as it is, not stretched, because that is the key the type-0 branch
  // decrypts with.
  const std::string oldForm = test::unauthenticatedValue(account.userKey.key(), account.masterKey).toString();
  ASSERT_EQ(oldForm.rfind("0.", 0), 0u);
  EXPECT_EQ(unwrapUserKey(oldForm, account.masterKey).key(), account.userKey.key());
}

TEST(UserKey, UnwrapErrorsPassUp) {
  const Account account;
  const Bytes otherMasterKey = deriveMasterKey("wrong", account.email, kCheapKdf);
  EXPECT_EQ(errorOf([&] { unwrapUserKey(account.protectedUserKey, otherMasterKey); }), "MAC mismatch");
  // The type is 2 but only one part follows it, so parsing fails before the master key is used.
  EXPECT_EQ(errorOf([&] { unwrapUserKey("2.AA==", account.masterKey); }), "Malformed encrypted value");
  // A wrapped value of the wrong size is not a key.
  const std::string notAKey = encryptBytes(Bytes(48, 1), stretchKey(account.masterKey)).toString();
  // The 48 bytes decrypt without trouble; it is the SymmetricKey constructor that refuses them.
  // The 32-byte cases below would pass that constructor, so they need the separate user key check
  // and its own message.
  EXPECT_EQ(errorOf([&] { unwrapUserKey(notAKey, account.masterKey); }), "Unsupported key length 48");
  // Nor is a key without a MAC half, in either form: everything new would be written without one.
  const std::string shortKey = encryptBytes(Bytes(32, 1), stretchKey(account.masterKey)).toString();
  const std::string oldShortKey = test::unauthenticatedValue(Bytes(32, 1), account.masterKey).toString();
  EXPECT_EQ(errorOf([&] { unwrapUserKey(shortKey, account.masterKey); }), "A user key must be 64 bytes, not 32");
  EXPECT_EQ(errorOf([&] { unwrapUserKey(oldShortKey, account.masterKey); }), "A user key must be 64 bytes, not 32");
}

TEST(UnlockUserKey, GivesTheKeyAndTheLocalHash) {
  const Account account;
  const UnlockedUserKey unlocked = unlockUserKey(account.keys(), "correct horse");
  EXPECT_EQ(unlocked.userKey.key(), account.userKey.key());
  EXPECT_EQ(unlocked.localPasswordHash, account.localHash);
}

TEST(UnlockUserKey, AnyUnwrapFailureIsInvalidMasterPassword) {
  const Account account;
  AccountKeys damaged = account.keys();
  damaged.protectedUserKey = "2.AA==|garbage";
  AccountKeys empty = account.keys();
  empty.protectedUserKey = "";
  AccountKeys otherEmail = account.keys();
  otherEmail.email = "someone@example.com";
  // The trailing space counts: passwords are not trimmed, so this one derives a different master
  // key.
  EXPECT_EQ(errorOf([&] { unlockUserKey(account.keys(), "correct horse "); }), "Invalid master password");
  EXPECT_EQ(errorOf([&] { unlockUserKey(damaged, "correct horse"); }), "Invalid master password");
  EXPECT_EQ(errorOf([&] { unlockUserKey(empty, "correct horse"); }), "Invalid master password");
  // The e-mail is an input to the derivation, so the right password with another address fails
  // just like a wrong password.
  EXPECT_EQ(errorOf([&] { unlockUserKey(otherEmail, "correct horse"); }), "Invalid master password");
  EXPECT_THROW(unlockUserKey(account.keys(), "nope"), CryptoError);
}

TEST(UnlockUserKey, TheStoredEmailIsNormalisedForTheMasterKey) {
  Account account;
  AccountKeys spaced = account.keys();
  // Differs from the fixture's address only in letter case and outer spaces, so it must lead to
  // the same master key.
  const std::string typed = "  OWNER@example.COM ";
  spaced.email = typed;
  EXPECT_EQ(unlockUserKey(spaced, "correct horse").userKey.key(), account.userKey.key());
}

TEST(VerifyMasterPassword, ComparesLocalHashes) {
  const Account account;
  EXPECT_TRUE(verifyMasterPassword(account.keys(), "correct horse"));
  EXPECT_FALSE(verifyMasterPassword(account.keys(), "Correct horse"));
  // An empty password is hashed and compared like any other, giving false and no exception.
  EXPECT_FALSE(verifyMasterPassword(account.keys(), ""));
}

TEST(ServerPasswordHash, IsTheOneIterationHash) {
  const Account account;
  EXPECT_EQ(serverPasswordHash(account.keys(), "correct horse"), hashMasterKey("correct horse", account.masterKey, 1));
  // The login path and the later re-authentication must produce the same hash, or the server would
  // accept one and refuse the other.
  EXPECT_EQ(prepareLogin(account.email, "correct horse", kCheapKdf).serverHash,
            serverPasswordHash(account.keys(), "correct horse"));
}

}  // namespace
}  // namespace zandrel
