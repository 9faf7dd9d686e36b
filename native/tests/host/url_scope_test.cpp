#include "url_scope.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlon::http {
namespace {

struct ScopeCase {
  std::string url;
  std::string refusal;  // empty: allowed
};

std::ostream& operator<<(std::ostream& out, const ScopeCase& c) { return out << c.url; }

const std::string ALLOWED;
const std::string INVALID = "URL nicht erlaubt: ungültige URL";

std::string notLoopback(std::string_view host) {
  return "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „" + std::string{host} + "“)";
}

std::string otherScheme(std::string_view scheme) {
  return "URL nicht erlaubt: nur https oder http (Schema „" + std::string{scheme} + "“)";
}

class UrlScopeTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(UrlScopeTest, AllowsHttpsAndLoopbackHttpOnly) { EXPECT_EQ(scopeRefusal(GetParam().url), GetParam().refusal); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, UrlScopeTest, ::testing::Values(
    // Every https URL.
    ScopeCase{"https://wms.quarlon.de/api/wms/orders?id=1", ALLOWED},
    ScopeCase{"HTTPS://Example.COM:8443/", ALLOWED},
    ScopeCase{"https://user:secret@example.com/", ALLOWED},
    // Plain http to the loopback host by either name, any port and path.
    ScopeCase{"http://localhost/", ALLOWED},
    ScopeCase{"http://localhost:5173/api/wms/events?x=1#y", ALLOWED},
    ScopeCase{"http://127.0.0.1:8080/api", ALLOWED},
    ScopeCase{"HTTP://LocalHost:1", ALLOWED},
    // Plain http anywhere else, however it is dressed up; credentials and path are not repeated.
    ScopeCase{"http://example.com/", notLoopback("example.com")},
    ScopeCase{"http://127.0.0.1@evil.com/", notLoopback("evil.com")},
    ScopeCase{"http://localhost:80@evil.com/", notLoopback("evil.com")},
    ScopeCase{"http://admin:hunter2@evil.com/reset?token=abc", notLoopback("evil.com")},
    ScopeCase{"http://localhost.evil.com/", notLoopback("localhost.evil.com")},
    ScopeCase{"http://evil.com#@localhost", notLoopback("evil.com")},
    ScopeCase{"http://evil.com/?next=http://localhost/", notLoopback("evil.com")},
    ScopeCase{"http://127.0.0.2/", notLoopback("127.0.0.2")},
    ScopeCase{"http://[::1]/", notLoopback("[::1]")},
    ScopeCase{"http://localhost./", notLoopback("localhost.")},
    // Other schemes.
    ScopeCase{"ftp://localhost/", otherScheme("ftp")},
    ScopeCase{"file:///etc/passwd", otherScheme("file")},
    ScopeCase{"ws://localhost/", otherScheme("ws")},
    // Not a URL at all.
    ScopeCase{"", INVALID},
    ScopeCase{"localhost:8080/api", INVALID},
    ScopeCase{"//localhost/", INVALID},
    ScopeCase{"javascript:alert(1)", INVALID},
    ScopeCase{"https://", INVALID},
    ScopeCase{"http://local host/", INVALID},
    ScopeCase{"https://exa\nmple.com/", INVALID},
    ScopeCase{"http://localhost:99999/", INVALID}));
// clang-format on

}  // namespace
}  // namespace quarlon::http
