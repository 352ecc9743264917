/*
 * Runs `itemCopy` over a table of items and field names and compares text and label with what is
 * expected. The items come from two plain builders, a login and a card, and from variants that
 * each change one thing about the login. An unknown field name has its own test because it throws
 * instead of returning nothing.
 */
#include "vault/item_copy.h"

#include <gtest/gtest.h>

#include "generators/totp.h"

namespace zandrel::test {
namespace {

// A fixed time, so the one-time code is the same in every run.
constexpr std::int64_t kNowMs = 1700000000000;
constexpr const char* kKey = "JBSWY3DPEHPK3PXP";

CipherView login() {
  CipherView view = newCipherView(CipherType::Login);
  view.login->username = "octo";
  view.login->password = "hunter2";
  view.login->totp = kKey;
  view.notes = "recovery codes in the safe";
  return view;
}

CipherView card() {
  CipherView view = newCipherView(CipherType::Card);
  view.card->number = "4111111111111111";
  view.card->code = "123";
  return view;
}

struct CopyCase {
  const char* label;
  CipherView item;
  const char* field;
  std::optional<ItemCopy> expected;
};

class ItemCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(ItemCopyTest, GivesTheFieldsTextAndLabel) {
  auto copy = itemCopy(GetParam().item, GetParam().field, kNowMs);
  // Presence is compared first and ends the test on a mismatch, since both optionals are
  // dereferenced below.
  ASSERT_EQ(copy.has_value(), GetParam().expected.has_value());
  if (copy) {
    EXPECT_EQ(copy->text, GetParam().expected->text);
    EXPECT_EQ(copy->label, GetParam().expected->label);
  }
}

CipherView withoutViewPassword() {
  CipherView view = login();
  view.viewPassword = false;
  return view;
}

CipherView trashed() {
  CipherView view = login();
  view.deletedDate = "2025-01-01T00:00:00.000Z";
  return view;
}

// The key is not empty, so it gets past the early check and the missing code comes from
// `generateTotp` itself.
CipherView badKey() {
  CipherView view = login();
  view.login->totp = "not base32 !!";
  return view;
}

// The expected code is computed with `generateTotp`, so that case checks the choice of field and
// label, not the algorithm. Each label becomes part of a test name and must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, ItemCopyTest,
    ::testing::Values(
        CopyCase{"username", login(), "username", ItemCopy{"octo", "Username"}},
        CopyCase{"password", login(), "password", ItemCopy{"hunter2", "Password"}},
        CopyCase{"code", login(), "totp", ItemCopy{generateTotp(kKey, kNowMs)->code, "Verification code"}},
        CopyCase{"notes", login(), "notes", ItemCopy{"recovery codes in the safe", "Notes"}},
        CopyCase{"cardNumber", card(), "number", ItemCopy{"4111111111111111", "Number"}},
        CopyCase{"cardCode", card(), "code", ItemCopy{"123", "Security code"}},
        CopyCase{"hiddenPassword", withoutViewPassword(), "password", std::nullopt},
        CopyCase{"usernameOfHiddenPassword", withoutViewPassword(), "username", ItemCopy{"octo", "Username"}},
        CopyCase{"inTrash", trashed(), "username", std::nullopt},
        CopyCase{"keyWithoutCode", badKey(), "totp", std::nullopt},
        CopyCase{"noNumberOnLogin", login(), "number", std::nullopt},
        CopyCase{"noPasswordOnCard", card(), "password", std::nullopt},
        CopyCase{"emptyNotes", card(), "notes", std::nullopt}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// An SSH key does have a `privateKey` member, but the name is not in the copy list.
TEST(ItemCopy, RefusesAnUnknownFieldName) {
  EXPECT_THROW(itemCopy(login(), "privateKey", kNowMs), std::invalid_argument);
}

}  // namespace
}  // namespace zandrel::test
