#include "host/url_scope.h"

#include <gtest/gtest.h>

namespace quarlon::http {
namespace {

struct ScopeCase {
  const char* url;
  const char* refusal;  // empty: allowed
};

std::ostream& operator<<(std::ostream& out, const ScopeCase& c) { return out << c.url; }

constexpr const char* INVALID = "URL nicht erlaubt: ungültige URL";

class UrlScopeTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(UrlScopeTest, AllowsHttpsAndLoopbackHttpOnly) {
  EXPECT_EQ(scopeRefusal(GetParam().url), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UrlScopeTest,
    ::testing::Values(
        // Every https URL.
        ScopeCase{"https://wms.quarlon.de/api/wms/orders?id=1", ""},
        ScopeCase{"HTTPS://Example.COM:8443/", ""},
        ScopeCase{"https://user:secret@example.com/", ""},
        // Plain http to the loopback host by either name, any port and path.
        ScopeCase{"http://localhost/", ""},
        ScopeCase{"http://localhost:5173/api/wms/events?x=1#y", ""},
        ScopeCase{"http://127.0.0.1:8080/api", ""},
        ScopeCase{"HTTP://LocalHost:1", ""},
        // Plain http anywhere else, however it is dressed up.
        ScopeCase{"http://example.com/", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „example.com“)"},
        ScopeCase{"http://127.0.0.1@evil.com/", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „evil.com“)"},
        ScopeCase{"http://admin:hunter2@evil.com/reset?token=abc",
                  "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „evil.com“)"},
        ScopeCase{"http://localhost:80@evil.com/", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „evil.com“)"},
        ScopeCase{"http://localhost.evil.com/", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „localhost.evil.com“)"},
        ScopeCase{"http://evil.com#@localhost", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „evil.com“)"},
        ScopeCase{"http://evil.com/?next=http://localhost/", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „evil.com“)"},
        ScopeCase{"http://127.0.0.2/", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „127.0.0.2“)"},
        ScopeCase{"http://[::1]/", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „[::1]“)"},
        ScopeCase{"http://localhost./", "URL nicht erlaubt: http nur zu localhost oder 127.0.0.1 (Host „localhost.“)"},
        // Other schemes.
        ScopeCase{"ftp://localhost/", "URL nicht erlaubt: nur https oder http (Schema „ftp“)"},
        ScopeCase{"file:///etc/passwd", "URL nicht erlaubt: nur https oder http (Schema „file“)"},
        ScopeCase{"ws://localhost/", "URL nicht erlaubt: nur https oder http (Schema „ws“)"},
        // Not a URL at all.
        ScopeCase{"", INVALID},
        ScopeCase{"localhost:8080/api", INVALID},
        ScopeCase{"//localhost/", INVALID},
        ScopeCase{"javascript:alert(1)", INVALID},
        ScopeCase{"https://", INVALID},
        ScopeCase{"http://local host/", INVALID},
        ScopeCase{"https://exa\nmple.com/", INVALID},
        ScopeCase{"http://localhost:99999/", INVALID}));

}  // namespace
}  // namespace quarlon::http
