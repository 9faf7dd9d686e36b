/*
 * Checks how cupsPdfProperties turns PDF print settings into five CUPS job options in a fixed
 * order: media, print-scaling, orientation-requested, and centered x and y image positions.
 */
#include "pdf_print_settings.h"

#include <gtest/gtest.h>

namespace quarlon::devices {
namespace {

// Builds the expected option array; only the first three values vary between the cases.
std::array<JobOption, 5> optionsFor(std::string_view media, std::string_view scaling, std::string_view orientation) {
  return {{{"media", media},
           {"print-scaling", scaling},
           {"orientation-requested", orientation},
           {"x-image-position", "center"},
           {"y-image-position", "center"}}};
}

// From the table: "a4" gives A4, a WxH size gives Custom.WxHmm, and anything else gives
// Custom.4x6in. Only "fill" keeps fill. The orientations 90, 180 and 270 give 4, 6 and 5, and any
// other value gives 3.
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

}  // namespace
}  // namespace quarlon::devices
