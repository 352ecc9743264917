/*
 * Feeds literal inputs to the URL rules and compares the answers: completing text with a scheme,
 * choosing what may leave for the desktop, cutting mail links down, and telling and swapping the
 * page's two origins. The table loops stream the input into the failure message, so a failing row
 * names itself, and EXPECT lets the remaining rows run.
 */
#include "services/url_rules.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zandrel::host {
namespace {

TEST(UrlRules, PutsHttpsBeforeTextWithoutScheme) {
  EXPECT_EQ(withDefaultScheme("  example.com/login "), "https://example.com/login");
  EXPECT_EQ(withDefaultScheme("HTTP://example.com"), "HTTP://example.com");
  EXPECT_EQ(withDefaultScheme("mailto:a@example.com"), "mailto:a@example.com");
  EXPECT_EQ(withDefaultScheme("ssh://host"), "ssh://host");
  // "1.2.3.4:8080" does not start with a letter, so it is no scheme.
  EXPECT_EQ(withDefaultScheme("1.2.3.4:8080"), "https://1.2.3.4:8080");
}

TEST(UrlRules, OpensOnlyWebMailAndPhoneLinks) {
  for (const char* url : {"http://a", "HTTPS://a:8443/x", "mailto:a@b", "tel:+123"}) {
    EXPECT_TRUE(isExternallyOpenable(url)) << url;
  }
  // "nothing" is refused because no scheme is supplied here; urlForDesktop supplies one first, so
  // "example.com" passes there.
  for (const char* url : {"ssh://a", "file:///etc/passwd", "javascript:alert(1)", "zandrel://app/", "nothing"}) {
    EXPECT_FALSE(isExternallyOpenable(url)) << url;
  }
}

TEST(UrlRules, HandsMailLinksOverWithTheAddressOnly) {
  struct Case {
    const char* requested;
    std::optional<std::string> handed;
  };
  // "%40" stays as written, but an encoded "?" or line break refuses the whole link: a mail
  // program that decodes it would see a new field or header.
  for (const Case& c : std::vector<Case>{
           {"mailto:jane@example.com", "mailto:jane@example.com"},
           {"MAILTO:jane@example.com?subject=Hi&attach=/home/jane/.ssh/id_ed25519", "mailto:jane@example.com"},
           {"mailto:jane@example.com#x", "mailto:jane@example.com"},
           {"mailto:jane%40example.com", "mailto:jane%40example.com"},
           {"mailto:jane@example.com%3Fattach=/etc/passwd", std::nullopt},
           {"mailto:jane@example.com%0D%0ABcc:eve@example.com", std::nullopt},
           {"mailto:?to=jane@example.com", std::nullopt},
           {" https://example.com/a?b=c ", "https://example.com/a?b=c"},
           {"example.com", "https://example.com"},
           {"ssh://example.com", std::nullopt},
       }) {
    EXPECT_EQ(urlForDesktop(c.requested), c.handed) << c.requested;
  }
}

TEST(UrlRules, RecognisesTheAppPageAtTheAppsOriginsOnly) {
  EXPECT_TRUE(isAppUrl("zandrel://app/index.html#/vault"));
  EXPECT_TRUE(isAppUrl("zandrel2://app2/index.html"));
  for (const char* url :
       {"zandrel://other/index.html", "zandrel://app.evil/", "zandrel2://app2.evil/", "zandrel://app2/",
        "zandrel2://app/", "zandrel://app", "zandrel://app@evil/", "https://app/", "https://app2/"}) {
    EXPECT_FALSE(isAppUrl(url)) << url;
  }
  EXPECT_TRUE(isAppOrigin("zandrel2", "app2"));
  // Scheme and host have to match as a pair, letter case included.
  for (const auto& [scheme, host] : std::vector<std::pair<const char*, const char*>>{
           {"zandrel", "app2"}, {"zandrel2", "app"}, {"zandrel", "App"}, {"zandrel", ""}, {"https", "app"}}) {
    EXPECT_FALSE(isAppOrigin(scheme, host)) << scheme << "://" << host;
  }
}

TEST(UrlRules, MovesThePageToTheOtherOriginAndBack) {
  // The fragment "#/vault" is dropped: the new URL is built from `file` alone.
  const std::string second = pageUrlAtOtherOrigin("zandrel://app/index.html#/vault");
  EXPECT_EQ(second, "zandrel2://app2/index.html");
  EXPECT_EQ(pageUrlAtOtherOrigin(second), kAppPageUrl);
  EXPECT_EQ(pageUrlAtOtherOrigin("about:blank"), kAppPageUrl);
  EXPECT_EQ(pageUrlAtOtherOrigin(second, "index.html?standby"), "zandrel://app/index.html?standby");
}

}  // namespace
}  // namespace zandrel::host
