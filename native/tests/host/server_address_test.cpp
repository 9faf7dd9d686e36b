#include "server_address.h"

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "build_config.h"

namespace quarlon {
namespace {

constexpr const char* kDefault = "https://default.example";

struct AddressCase {
  const char* name;
  std::optional<std::string_view> environmentValue;
  std::string expected;

  friend void PrintTo(const AddressCase& addressCase, std::ostream* out) { *out << addressCase.name; }
};

class ConfiguredApiBaseUrl : public testing::TestWithParam<AddressCase> {};

TEST_P(ConfiguredApiBaseUrl, NormalisesOrFallsBack) {
  EXPECT_EQ(configuredApiBaseUrl(GetParam().environmentValue, kDefault), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfiguredApiBaseUrl,
    testing::Values(
        AddressCase{"Plain", "https://wms.example.com", "https://wms.example.com"},
        AddressCase{"BlanksAndTwoTrailingSlashes", "  https://wms.example.com//\t",
                    "https://wms.example.com"},
        AddressCase{"UnicodeSpaceAtBothEnds", "\u00a0\u3000https://wms.example.com/\u2003\n",
                    "https://wms.example.com"},
        AddressCase{"InnerSlashesAndPathKept", " http://127.0.0.1:5173/wms/api/ ",
                    "http://127.0.0.1:5173/wms/api"},
        AddressCase{"NonAsciiHostKept", "https://lager-süd.example", "https://lager-süd.example"},
        AddressCase{"Unset", std::nullopt, kDefault},
        AddressCase{"Empty", "", kDefault},
        AddressCase{"BlanksOnly", " \t \n ", kDefault},
        AddressCase{"SingleSlash", "/", kDefault},
        AddressCase{"SlashesInsideBlanks", "  ///  ", kDefault},
        AddressCase{"InvalidUtf8", "https://wms.example.com/\xff\xfe", kDefault},
        AddressCase{"TruncatedUtf8Sequence", "https://wms.example.com\xc3", kDefault}),
    [](const testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

// Restores WMS_API_BASE_URL as it was before the test.
class ApiBaseUrlFromEnvironment : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* value = std::getenv(kVariable)) saved_ = value;
  }
  void TearDown() override {
    if (saved_) {
      setenv(kVariable, saved_->c_str(), 1);
    } else {
      unsetenv(kVariable);
    }
  }
  static constexpr const char* kVariable = "WMS_API_BASE_URL";

 private:
  std::optional<std::string> saved_;
};

TEST_F(ApiBaseUrlFromEnvironment, ReadsTheVariableOnEveryCall) {
  setenv(kVariable, " https://first.example/ ", 1);
  EXPECT_EQ(apiBaseUrlFromEnvironment(), "https://first.example");

  setenv(kVariable, "https://second.example", 1);
  EXPECT_EQ(apiBaseUrlFromEnvironment(), "https://second.example");

  unsetenv(kVariable);
  EXPECT_EQ(apiBaseUrlFromEnvironment(), build::kDefaultApiBaseUrl);
}

}  // namespace
}  // namespace quarlon
