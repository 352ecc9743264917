/*
 * Checks which items each report names, in what order, and when strengths are computed anew. The
 * tests build small vaults, run the computation and translate member positions back to item ids,
 * so that expectations read as names. They rest on a handful of passwords with known scores, which
 * the first test verifies.
 */
#include "health/health_reports.h"

#include <gtest/gtest.h>

#include "health/health_test_vault.h"

namespace zandrel {
namespace {

using test::HealthItem;

// Passwords whose scores the strength meter is checked to give below, one per score.
constexpr const char* kVeryWeak = "aaaa";
constexpr const char* kWeak1 = "zqxjvkw";    // 7 lower-case letters
constexpr const char* kWeak2 = "Xk9#mQ2$";   // 8 characters of all four kinds
constexpr const char* kGood = "Xk9#mQ2$vL";  // 10 of them
// All four kinds again, now 16 characters; the table below adds a digit to it where passwords must
// be strong yet distinct.
constexpr const char* kStrong = "Xk9#mQ2$vL7!pR4&";

// Positions mean something only together with the vault the reports hold, so they are resolved
// through it.
std::vector<std::string> idsAt(const HealthReports& reports, const std::vector<std::size_t>& positions) {
  std::vector<std::string> ids;
  for (std::size_t position : positions) ids.push_back(reports.vault->vault().ciphers[position].id);
  return ids;
}

std::vector<std::string> weakIds(const HealthReports& reports) {
  std::vector<std::size_t> positions;
  for (const auto& member : reports.weak) positions.push_back(member.position);
  return idsAt(reports, positions);
}

std::vector<std::pair<std::string, std::size_t>> reusedCounts(const HealthReports& reports) {
  std::vector<std::pair<std::string, std::size_t>> counts;
  for (const auto& member : reports.reused) {
    counts.emplace_back(reports.vault->vault().ciphers[member.position].id, member.count);
  }
  return counts;
}

// If the strength meter changes, this fails as well and shows that the constants, not the reports,
// need attention.
TEST(HealthReportsTest, TheTestPasswordsHaveTheirScores) {
  const std::pair<const char*, int> cases[] = {{kVeryWeak, 0}, {kWeak1, 1}, {kWeak2, 2}, {kGood, 3}, {kStrong, 4}};
  for (const auto& [password, score] : cases) EXPECT_EQ(passwordStrength(password).score, score) << password;
}

// The vault's order differs from the expected one on purpose: scores 2, 3, 0, 2, 1, 4 must give 0,
// 1, 2, 2, with the two equal items still in their order and the scores 3 and 4 left out.
TEST(HealthReportsTest, WeakListsLowScoresFirstAndKeepsTheVaultsOrderAmongEquals) {
  const auto reports = computeHealthReports(test::healthVault({
      {"two-a", kWeak2},
      {"good", kGood},
      {"zero", kVeryWeak},
      {"two-b", kWeak2},
      {"one", kWeak1},
      {"strong", kStrong},
  }));
  EXPECT_EQ(weakIds(*reports), (std::vector<std::string>{"zero", "one", "two-a", "two-b"}));
  EXPECT_EQ(reports->weak.front().strength.label, "Very weak");
  EXPECT_EQ(reports->weak.back().strength.label, "Weak");
}

// Each of the first two passwords scores lower for a different reason: one shares "Xk9" with the
// item's name, the other contains the username.
TEST(HealthReportsTest, TheUsernameAndNameCountAgainstThePassword) {
  VaultData vault;
  for (const char* name : {"Xk9 shop", "Other shop"}) {
    CipherView item = test::healthItem({name, kGood});
    // Adds "X" to one password and "O" to the other.
    item.login->password += name[0];  // not reused
    vault.ciphers.push_back(std::move(item));
  }
  // The password has this part as "mQ2$vL", so the match must ignore case.
  vault.ciphers[1].login->username = "mq2$vl";
  // The control: the same base password with an unrelated name must stay out of the weak list.
  vault.ciphers.push_back(test::healthItem({"Unrelated", kGood}));
  const auto reports =
      computeHealthReports(std::make_shared<const VaultIndex>(std::make_shared<const VaultData>(std::move(vault))));
  EXPECT_EQ(weakIds(*reports), (std::vector<std::string>{"Xk9 shop", "Other shop"}));
}

TEST(HealthReportsTest, MembersFollowTheRulesOfEachReport) {
  struct Case {
    const char* label;
    std::vector<HealthItem> items;
    std::vector<std::string> weak;
    std::vector<std::pair<std::string, std::size_t>> reused;
    std::vector<std::string> unsecured;
  };
  // Each item's braces fill id, password, uris, viewPassword, inTrash and type, in that order. In
  // the hidden-password case both items have the same password, yet neither counts as reused,
  // because the hidden one is no candidate and leaves the other alone with it.
  const Case cases[] = {
      {"two share a password", {{"a", kStrong}, {"b", kGood}, {"c", kStrong}}, {}, {{"a", 2}, {"c", 2}}, {}},
      {"three share a password",
       {{"a", kStrong}, {"b", kStrong}, {"c", kGood}, {"d", kStrong}},
       {},
       {{"a", 3}, {"b", 3}, {"d", 3}},
       {}},
      {"comparison is exact",
       {{"a", kStrong}, {"b", "xk9#mQ2$vL7!pR4&"}, {"c", std::string(kStrong) + " "}},
       {},
       {},
       {}},
      {"a hidden password is in no password report, yet unsecured",
       {{"hidden", kVeryWeak, {"http://intranet.example"}, false}, {"seen", kVeryWeak}},
       {"seen"},
       {},
       {"hidden"}},
      {"the trash, other types and empty passwords are left out",
       {{"trashed", kVeryWeak, {"http://old.example"}, true, true},
        {"note", "", {}, true, false, CipherType::SecureNote},
        {"empty", "", {"http://a.example"}},
        {"kept", kVeryWeak}},
       {"kept"},
       {},
       {"empty"}},
      {"only a lower-case plain scheme is unsecured",
       {{"plain", "Xk9#mQ2$vL7!pR4&1", {"https://a.example", "http://a.example"}},
        {"capital", "Xk9#mQ2$vL7!pR4&2", {"HTTP://a.example", "Http://b.example"}},
        {"secure", "Xk9#mQ2$vL7!pR4&3", {"https://a.example"}},
        {"spaced", "Xk9#mQ2$vL7!pR4&4", {" http://a.example"}}},
       {},
       {},
       {"plain"}},
  };
  for (const Case& c : cases) {
    // Names the failing case, as all of them share the same three expectations.
    SCOPED_TRACE(c.label);
    const auto reports = computeHealthReports(test::healthVault(c.items));
    EXPECT_EQ(weakIds(*reports), c.weak);
    EXPECT_EQ(reusedCounts(*reports), c.reused);
    EXPECT_EQ(idsAt(*reports, reports->unsecured), c.unsecured);
  }
}

// All ids occur in both vaults, so every item finds its earlier strength and only the comparison
// of inputs decides. "a" becomes strong and leaves the list, "b" is unchanged and stays, and "c"
// drops from good to weak.
TEST(HealthReportsTest, AnItemChangedSinceTheLastComputationIsJudgedAgain) {
  // Must stay alive during the second computation, which gets it as a plain pointer.
  const auto before = computeHealthReports(test::healthVault({{"a", kVeryWeak}, {"b", kVeryWeak}, {"c", kGood}}));
  const auto after =
      computeHealthReports(test::healthVault({{"a", kStrong}, {"b", kVeryWeak}, {"c", kWeak1}}), before.get());
  EXPECT_EQ(weakIds(*after), (std::vector<std::string>{"b", "c"}));
  // A strength wrongly taken over for "c" would be 3, and the item would not be listed.
  EXPECT_EQ(after->weak.back().strength.score, 1);
}

}  // namespace
}  // namespace zandrel
