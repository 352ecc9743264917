/*
 * Compares complete policy texts, so a changed directive or a stray source shows up as a
 * difference.
 */
#include "assets/page_policy.h"

#include <gtest/gtest.h>

namespace zandrel::host {
namespace {

TEST(PagePolicy, AllowsPicturesOnlyFromTheIconOrigins) {
  const std::string policy = contentSecurityPolicy({"https://vault.example", "http://127.0.0.1:8080"});
  EXPECT_EQ(policy,
            "default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; connect-src 'self'; "
            "img-src 'self' data: https://vault.example http://127.0.0.1:8080; base-uri 'none'; "
            "form-action 'none'; frame-ancestors 'none'");
}

TEST(PagePolicy, LeavesOutOriginsThatCouldAddToThePolicy) {
  for (const char* origin : {"https://a.example; script-src *", "https://*", "ftp://a.example", "https://",
                             "https://a.example 'unsafe-inline'", "javascript:alert(1)"}) {
    EXPECT_EQ(contentSecurityPolicy({origin}), contentSecurityPolicy({})) << origin;
  }
}

TEST(PagePolicy, HasNoIconOriginsBeforeTheCoreIsUp) {
  PagePolicy policy;
  EXPECT_EQ(policy.contentSecurityPolicy(), contentSecurityPolicy({}));
  // The source is asked each time the policy is built, so the same object changes its answer. The
  // semicolon in the searched text shows that the directive ends right after the origin.
  policy.setIconOrigins([] { return std::vector<std::string>{"https://vault.example"}; });
  EXPECT_NE(policy.contentSecurityPolicy().find("img-src 'self' data: https://vault.example;"), std::string::npos);
}

}  // namespace
}  // namespace zandrel::host
