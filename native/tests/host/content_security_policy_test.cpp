/*
 * Checks that the page's policy allows same-origin scripts plus its inline scripts only by sha256
 * hash, blocks other sources by default and never allows eval.
 */
#include "content_security_policy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quarlon {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(ContentSecurityPolicy, AllowsOnlyTheDocumentsOwnInlineScriptsByHash) {
  // sha256 of the import map text, as `printf '%s' ... | openssl dgst -sha256 -binary | base64` gives it.
  const std::string html = R"(<head><script type="importmap">{"imports": {}}</script>)"
                           R"(<script type="module" src="/app/main.js"></script></head>)";
  const std::string policy = contentSecurityPolicy(html);
  // There is one hash only, for the import-map body; the module script is external and falls under
  // 'self'.
  EXPECT_THAT(policy, HasSubstr("script-src 'self' 'sha256-CJt/FpW3RQlGvqBeO/YK74xrTm1ctS6rLMJu1bV4fMc='; "));
  EXPECT_THAT(policy, HasSubstr("default-src 'none'"));
  EXPECT_THAT(policy, HasSubstr("connect-src 'self'"));
  EXPECT_THAT(policy, HasSubstr("frame-src 'none'"));
  EXPECT_THAT(policy, HasSubstr("frame-ancestors 'none'"));
  EXPECT_THAT(policy, Not(HasSubstr("unsafe-eval")));
  // A page without inline scripts gets script-src 'self' with no hash.
  EXPECT_THAT(contentSecurityPolicy("<p>no scripts</p>"), HasSubstr("script-src 'self'; "));
}

}  // namespace
}  // namespace quarlon
