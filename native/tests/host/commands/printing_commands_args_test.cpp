// The optional `settings` argument of print_pdf_silent, decoded as the command does.
#include <gtest/gtest.h>

#include "commands/printing_commands.h"

namespace quarlon::devices {
namespace {

using bridge::Args;
using bridge::Json;

// A missing settings argument, a null one, an empty object and null fields all give the defaults.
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
  // Compared field by field so a failure names the field that differs.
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

// A settings value that is no object, or a field of the wrong JSON type, fails; the error names
// both the field and print_pdf_silent.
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
