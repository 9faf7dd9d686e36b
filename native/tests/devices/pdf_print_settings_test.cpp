#include "devices/pdf_print_settings.h"

#include <gtest/gtest.h>

#include "devices/printing_commands.h"

namespace quarlon::devices {
namespace {

using bridge::Args;
using bridge::Json;

std::array<JobOption, 5> optionsFor(std::string_view media, std::string_view scaling, std::string_view orientation) {
  return {{{"media", media},
           {"print-scaling", scaling},
           {"orientation-requested", orientation},
           {"x-image-position", "center"},
           {"y-image-position", "center"}}};
}

TEST(CupsPdfProperties, MapsTheSettingsToTheFiveJobOptionsInOrder) {
  const struct {
    PdfPrintSettings settings;
    std::array<JobOption, 5> options;
  } cases[] = {
      {{}, optionsFor("Custom.4x6in", "fit", "3")},
      {{"a4", "fill", "90"}, optionsFor("A4", "fill", "4")},
      {{"A4", "fit", "180"}, optionsFor("Custom.4x6in", "fit", "6")},  // comparisons are case-sensitive
      {{"100x70", "Fill", "270"}, optionsFor("Custom.100x70mm", "fit", "5")},
      {{"a5", "stretch", "auto"}, optionsFor("Custom.4x6in", "fit", "3")},
      {{"4x6", "fit", "0"}, optionsFor("Custom.4x6in", "fit", "3")},
      {{"4x6", "fit", "45"}, optionsFor("Custom.4x6in", "fit", "3")},
  };
  for (const auto& [settings, options] : cases) {
    EXPECT_EQ(cupsPdfProperties(settings), options)
        << settings.size << " " << settings.scaling << " " << settings.orientation;
  }
}

TEST(PdfPrintSettingsArgument, AbsentOrNullFieldsTakeTheDefaults) {
  const struct {
    const char* args;
    PdfPrintSettings settings;
  } cases[] = {
      {R"({})", {}},
      {R"({"settings":null})", {}},
      {R"({"settings":{}})", {}},
      {R"({"settings":{"size":null,"cropWhitespace":null}})", {}},
      {R"({"settings":{"size":"a4","scaling":"fill","orientation":"270","cropWhitespace":true}})",
       {"a4", "fill", "270", true}},
      {R"({"settings":{"orientation":"sideways","extra":1}})", {"4x6", "fit", "sideways", false}},
  };
  for (const auto& [args, expected] : cases) {
    const Json json = Json::parse(args);
    const auto settings = decodePdfPrintSettings(Args("print_pdf_silent", json));
    ASSERT_TRUE(settings) << args << ": " << settings.error();
    EXPECT_EQ(settings->size, expected.size) << args;
    EXPECT_EQ(settings->scaling, expected.scaling) << args;
    EXPECT_EQ(settings->orientation, expected.orientation) << args;
    EXPECT_EQ(settings->cropWhitespace, expected.cropWhitespace) << args;
  }
}

TEST(PdfPrintSettingsArgument, AWronglyTypedFieldIsAnArgumentError) {
  const struct {
    const char* args;
    const char* field;
  } cases[] = {
      {R"({"settings":"a4"})", "„settings“"},
      {R"({"settings":{"size":4}})", "„size“"},
      {R"({"settings":{"scaling":true}})", "„scaling“"},
      {R"({"settings":{"orientation":90}})", "„orientation“"},
      {R"({"settings":{"cropWhitespace":"true"}})", "„cropWhitespace“"},
  };
  for (const auto& [args, field] : cases) {
    const Json json = Json::parse(args);
    const auto settings = decodePdfPrintSettings(Args("print_pdf_silent", json));
    ASSERT_FALSE(settings) << args;
    EXPECT_NE(settings.error().find(field), std::string::npos) << settings.error();
    EXPECT_NE(settings.error().find("„print_pdf_silent“"), std::string::npos) << settings.error();
  }
}

}  // namespace
}  // namespace quarlon::devices
