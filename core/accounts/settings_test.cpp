// The settings record takes only the values its fields offer; anything else is refused whole,
// with the field named, so a crafted page cannot store a timeout or theme the app cannot honour.
#include "accounts/settings.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

using nlohmann::json;

// These lists repeat the ones in isAllowed, so a choice removed there fails here, while one added
// there goes unnoticed until it is added here too.
TEST(SettingsPatchTest, EveryChoiceTheScreensOfferIsTaken) {
  for (int minutes : {1, 5, 15, 30, 60, 240, 0, -1, -2})
    EXPECT_EQ(settingsPatchProblem({{"vaultTimeout", minutes}}), std::nullopt) << minutes;
  for (int seconds : {0, 10, 20, 30, 60, 120, 300})
    EXPECT_EQ(settingsPatchProblem({{"clearClipboard", seconds}}), std::nullopt) << seconds;
  // Null is a choice for this field, meaning none is set, whereas clearClipboard refuses it.
  for (const json& match : {json(nullptr), json(1), json(5)})
    EXPECT_EQ(settingsPatchProblem({{"defaultUriMatch", match}}), std::nullopt) << match;
  // Using the default generator also proves that the defaults pass their own check.
  const json sound = {{"timeoutAction", "logout"}, {"theme", "system"},       {"showIcons", false},
                      {"pinLockOnRestart", false}, {"showTotpOnList", false}, {"generator", Settings().generator()}};
  EXPECT_EQ(settingsPatchProblem(sound), std::nullopt);
  // With no fields there is nothing to object to: the loop never runs.
  EXPECT_EQ(settingsPatchProblem(json::object()), std::nullopt);
}

TEST(SettingsPatchTest, AValueOutsideItsChoicesIsRefusedByName) {
  // Many values are near misses: 7 lies between two choices, "Dark" differs only in case, 1 is no
  // boolean. The messages carry the value as JSON, so the text "15" shows its quotes and the
  // number 15.5 does not. In the last case theme is sound and clearClipboard is not, and one bad
  // field refuses the whole patch.
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"vaultTimeout", 7}}, "The setting vaultTimeout cannot be 7"},
      {{{"vaultTimeout", -3}}, "The setting vaultTimeout cannot be -3"},
      {{{"vaultTimeout", "15"}}, "The setting vaultTimeout cannot be \"15\""},
      {{{"vaultTimeout", 15.5}}, "The setting vaultTimeout cannot be 15.5"},
      {{{"timeoutAction", "quit"}}, "The setting timeoutAction cannot be \"quit\""},
      {{{"theme", "Dark"}}, "The setting theme cannot be \"Dark\""},
      {{{"clearClipboard", 5}}, "The setting clearClipboard cannot be 5"},
      {{{"clearClipboard", nullptr}}, "The setting clearClipboard cannot be null"},
      {{{"showIcons", 1}}, "The setting showIcons cannot be 1"},
      {{{"pinLockOnRestart", "true"}}, "The setting pinLockOnRestart cannot be \"true\""},
      {{{"showTotpOnList", nullptr}}, "The setting showTotpOnList cannot be null"},
      {{{"defaultUriMatch", 0}}, "The setting defaultUriMatch cannot be 0"},
      {{{"defaultUriMatch", 6}}, "The setting defaultUriMatch cannot be 6"},
      {{{"generator", "password"}}, "The setting generator cannot be \"password\""},
      {{{"generator", {{"type", "pin"}}}}, "The setting generator cannot be {\"type\":\"pin\"}"},
      {{{"generator", {{"password", 14}}}}, "The setting generator cannot be {\"password\":14}"},
      {{{"autoFill", true}}, "Unknown setting: autoFill"},
      {{{"theme", "light"}, {"clearClipboard", 7}}, "The setting clearClipboard cannot be 7"},
  };
  for (const auto& [patch, message] : cases) EXPECT_EQ(settingsPatchProblem(patch), message) << patch;
  // The shape is tested before any field, so this refusal names none.
  EXPECT_EQ(settingsPatchProblem(json::array()), "Settings must be a JSON object");
}

}  // namespace
}  // namespace zandrel
