/*
 * Turns the station's PDF settings into CUPS job options; unknown size, scaling or orientation
 * values fall back to 4x6 inch, fit and portrait.
 */
#include "pdf_print_settings.h"

namespace quarlon::devices {

namespace {

std::string_view mediaFor(std::string_view size) {
  if (size == "a4") return "A4";
  if (size == "100x70") return "Custom.100x70mm";
  // Every other size, "4x6" included, gets the 4-by-6-inch custom media.
  return "Custom.4x6in";
}

// IPP orientation-requested: 3 portrait, 4 landscape, 5 reverse landscape, 6 reverse portrait.
std::string_view orientationFor(std::string_view orientation) {
  if (orientation == "90") return "4";
  if (orientation == "180") return "6";
  if (orientation == "270") return "5";
  // "auto", "0" and any unknown value ask for portrait (3).
  return "3";
}

}  // namespace

std::array<JobOption, 5> cupsPdfProperties(const PdfPrintSettings& settings) {
  return {{
      {"media", mediaFor(settings.size)},
      {"print-scaling", settings.scaling == "fill" ? "fill" : "fit"},
      {"orientation-requested", orientationFor(settings.orientation)},
      {"x-image-position", "center"},
      {"y-image-position", "center"},
  }};
}

}  // namespace quarlon::devices
