#include "server_address.h"

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "build_config.h"

namespace quarlon {
namespace {

constexpr const char* DEFAULT = "https://default.example";

struct AddressCase {
  const char* name;
  std::optional<std::string_view> environmentValue;
  std::string expected;

  friend void PrintTo(const AddressCase& addressCase, std::ostream* out) { *out << addressCase.name; }
};

class ConfiguredApiBaseUrl : public testing::TestWithParam<AddressCase> {};

TEST_P(ConfiguredApiBaseUrl, NormalisesOrFallsBack) {
  EXPECT_EQ(configuredApiBaseUrl(GetParam().environmentValue, DEFAULT), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfiguredApiBaseUrl,
    testing::Values(
        AddressCase{"Plain", "https://wms.example.com", "https://wms.example.com"},
        AddressCase{"BlanksAndTwoTrailingSlashes", "  https://wms.example.com//\t", "https://wms.example.com"},
        AddressCase{"UnicodeSpaceAtBothEnds", "\u00a0\u3000https://wms.example.com/\u2003\n",
                    "https://wms.example.com"},
        AddressCase{"InnerSlashesAndPathKept", " http://127.0.0.1:5173/wms/api/ ", "http://127.0.0.1:5173/wms/api"},
        AddressCase{"NonAsciiHostKept", "https://lager-süd.example", "https://lager-süd.example"},
        AddressCase{"Unset", std::nullopt, DEFAULT}, AddressCase{"Empty", "", DEFAULT},
        AddressCase{"BlanksOnly", " \t \n ", DEFAULT}, AddressCase{"SingleSlash", "/", DEFAULT},
        AddressCase{"SlashesInsideBlanks", "  ///  ", DEFAULT},
        AddressCase{"InvalidUtf8", "https://wms.example.com/\xff\xfe", DEFAULT},
        AddressCase{"TruncatedUtf8Sequence", "https://wms.example.com\xc3", DEFAULT}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// Restores WMS_API_BASE_URL as it was before the test.
class ApiBaseUrlFromEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv(VARIABLE)) saved_ = value;
  }
  void TearDown() override {
    if (saved_) {
      setenv(VARIABLE, saved_->c_str(), 1);
    } else {
      unsetenv(VARIABLE);
    }
  }
  static constexpr const char* VARIABLE = "WMS_API_BASE_URL";

 private:
  std::optional<std::string> saved_;
};

TEST_F(ApiBaseUrlFromEnvironment, ReadsTheVariableOnEveryCall) {
  setenv(VARIABLE, " https://first.example/ ", 1);
  EXPECT_EQ(apiBaseUrlFromEnvironment(), "https://first.example");

  setenv(VARIABLE, "https://second.example", 1);
  EXPECT_EQ(apiBaseUrlFromEnvironment(), "https://second.example");

  unsetenv(VARIABLE);
  EXPECT_EQ(apiBaseUrlFromEnvironment(), build::DEFAULT_API_BASE_URL);
}

}  // namespace
}  // namespace quarlon
