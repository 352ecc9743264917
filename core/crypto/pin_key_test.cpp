/*
 * Checks that the PIN key is salted with the stored e-mail, that a user key survives wrapping and
 * unwrapping, and which of the two error texts each failure gives. The tests store the wrapped
 * text in the account themselves, because protectUserKeyWithPin only returns it.
 */
#include "crypto/pin_key.h"

#include <gtest/gtest.h>

#include "crypto/enc_string.h"
#include "crypto/master_key.h"
#include "testsupport/cheap_kdf.h"
#include "testsupport/error_text.h"

namespace zandrel {
namespace {

using test::errorOf;
using test::kCheapKdf;

TEST(PinKey, IsTheStretchedKeyOfThePinSaltedWithTheStoredEmail) {
  const AccountKeys account{"Owner@Example.com", kCheapKdf, "", "", std::nullopt};
  EXPECT_EQ(derivePinKey("1234", account).key(),
            stretchKey(deriveKeyFromPassword("1234", "Owner@Example.com", kCheapKdf)).key());
  // Not normalised again, unlike the master key.
  EXPECT_NE(derivePinKey("1234", account).key(),
            stretchKey(deriveKeyFromPassword("1234", "owner@example.com", kCheapKdf)).key());
}

TEST(PinKey, ProtectsAndUnlocksTheUserKey) {
  const SymmetricKey userKey = SymmetricKey::generate();
  AccountKeys account{"owner@example.com", kCheapKdf, "", "", std::nullopt};
  const std::string protectedKey = protectUserKeyWithPin(userKey, "2468", account);
  EXPECT_EQ(EncString::parse(protectedKey).encType, 2);
  account.pinProtectedUserKey = protectedKey;
  EXPECT_EQ(unlockUserKeyWithPin(account, "2468").key(), userKey.key());
}

TEST(PinKey, FailureCases) {
  const SymmetricKey userKey = SymmetricKey::generate();
  const AccountKeys plain{"owner@example.com", kCheapKdf, "", "", std::nullopt};
  const std::string protectedKey = protectUserKeyWithPin(userKey, "2468", plain);
  // Each variant differs from a working or PIN-less account in one field, so each failure below
  // has a single cause.
  AccountKeys withPin = plain;
  withPin.pinProtectedUserKey = protectedKey;
  AccountKeys emptyPin = plain;
  emptyPin.pinProtectedUserKey = "";
  AccountKeys otherEmail = withPin;
  // The e-mail is the salt, so even the right PIN now derives another key.
  otherEmail.email = "other@example.com";
  AccountKeys damaged = plain;
  damaged.pinProtectedUserKey = "2.broken";

  EXPECT_EQ(errorOf([&] { unlockUserKeyWithPin(plain, "2468"); }), "PIN unlock is not set up");
  // An empty string counts as no PIN set up, just like an absent value.
  EXPECT_EQ(errorOf([&] { unlockUserKeyWithPin(emptyPin, "2468"); }), "PIN unlock is not set up");
  EXPECT_EQ(errorOf([&] { unlockUserKeyWithPin(withPin, "2469"); }), "Invalid PIN");
  EXPECT_EQ(errorOf([&] { unlockUserKeyWithPin(otherEmail, "2468"); }), "Invalid PIN");
  // The text fails inside the try, so a damaged value reads the same as a wrong PIN.
  EXPECT_EQ(errorOf([&] { unlockUserKeyWithPin(damaged, "2468"); }), "Invalid PIN");
}

}  // namespace
}  // namespace zandrel
