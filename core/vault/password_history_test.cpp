/*
 * Checks which history entries updatePasswordHistory adds when an edited item is compared with its
 * stored form. A table of cases drives one parameterised test, which runs the update at a fixed
 * time and compares the entries in order, the dates of the new ones and the password's revision
 * date. A separate test covers the call without a stored item.
 */
#include "vault/password_history.h"

#include <gtest/gtest.h>

namespace zandrel::test {
namespace {

const std::string kNow = "2025-01-01T12:00:00.000Z";

CipherView loginWith(std::string password, std::vector<FieldView> fields = {}) {
  CipherView view = newCipherView(CipherType::Login);
  view.id = "x";
  // Writes through `login` without a check, so newCipherView must have filled it for the Login
  // type.
  view.login->password = std::move(password);
  view.fields = std::move(fields);
  return view;
}

std::vector<std::string> passwords(const CipherView& view) {
  std::vector<std::string> list;
  for (const auto& entry : view.passwordHistory) list.push_back(entry.password);
  return list;
}

// `expected` is the whole resulting history, newest first, not just the additions.
struct HistoryCase {
  const char* label;
  CipherView stored;
  CipherView edited;
  std::vector<std::string> expected;
  bool revisionDateSet;
};

class PasswordHistoryTest : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(PasswordHistoryTest, FollowsTheRules) {
  const auto& param = GetParam();
  CipherView result = updatePasswordHistory(param.edited, &param.stored, kNow);
  EXPECT_EQ(passwords(result), param.expected);
  for (const auto& entry : result.passwordHistory) {
    // An entry missing from the edited item's history was added by this save and must carry kNow;
    // older ones keep their own date.
    if (std::find(param.edited.passwordHistory.begin(), param.edited.passwordHistory.end(), entry) ==
        param.edited.passwordHistory.end()) {
      EXPECT_EQ(entry.lastUsedDate, kNow);
    }
  }
  // Comparing two booleans also tests the negative: a case with false fails if the date was set to
  // kNow.
  EXPECT_EQ(result.login->passwordRevisionDate == kNow, param.revisionDateSet);
}

const FieldView kHidden{"PIN", "1111", FieldType::Hidden, std::nullopt};
const FieldView kHiddenChanged{"PIN", "2222", FieldType::Hidden, std::nullopt};
const FieldView kText{"Note", "a", FieldType::Text, std::nullopt};
const FieldView kTextChanged{"Note", "b", FieldType::Text, std::nullopt};

// h0 is the newest entry, so with five of them h4 is the first to fall out at the limit.
CipherView withHistory(CipherView view, int entries) {
  for (int i = 0; i < entries; ++i)
    view.passwordHistory.push_back({"h" + std::to_string(i), "2020-01-01T00:00:00.000Z"});
  return view;
}

// In the full-history case "a" goes in front of h0 to h4, which makes six, and h4 is dropped. A
// hidden field that turns into text counts as removed even though its value is the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordHistoryTest,
    ::testing::Values(
        HistoryCase{"changed", loginWith("a"), loginWith("b"), {"a"}, true},
        HistoryCase{"unchanged", loginWith("a"), loginWith("a"), {}, false},
        HistoryCase{"cleared", loginWith("a"), loginWith(""), {"a"}, true},
        HistoryCase{"set where none was", loginWith(""), loginWith("b"), {}, false},
        HistoryCase{"keeps newest five",
                    withHistory(loginWith("a"), 5),
                    withHistory(loginWith("b"), 5),
                    {"a", "h0", "h1", "h2", "h3"},
                    true},
        HistoryCase{"hidden field removed", loginWith("a", {kHidden}), loginWith("a"), {"PIN: 1111"}, false},
        HistoryCase{
            "hidden field changed", loginWith("a", {kHidden}), loginWith("a", {kHiddenChanged}), {"PIN: 1111"}, false},
        HistoryCase{"hidden field unchanged", loginWith("a", {kHidden}), loginWith("a", {kHidden}), {}, false},
        HistoryCase{"hidden field became text",
                    loginWith("a", {kHidden}),
                    loginWith("a", {{"PIN", "1111", FieldType::Text, std::nullopt}}),
                    {"PIN: 1111"},
                    false},
        HistoryCase{"text field changed", loginWith("a", {kText}), loginWith("a", {kTextChanged}), {}, false},
        HistoryCase{"password and field, field entry first",
                    loginWith("a", {kHidden}),
                    loginWith("b"),
                    {"PIN: 1111", "a"},
                    true}),
    [](const auto& testInfo) {
      std::string name = testInfo.param.label;
      // Test names may hold only letters, digits and underscores, so "set where none was" becomes
      // "set_where_none_was". Labels must stay distinct after this. The cast keeps a negative char
      // out of isalnum, where it is undefined.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(PasswordHistory, NewItemIsReturnedUnchanged) {
  CipherView edited = loginWith("b");
  EXPECT_EQ(toJson(updatePasswordHistory(edited, nullptr, kNow)), toJson(edited));
}

}  // namespace
}  // namespace zandrel::test
