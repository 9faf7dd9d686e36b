#pragma once
// Per-job settings of a silent PDF print and the CUPS job options they become.
#include <array>
#include <string>
#include <string_view>

namespace quarlon::devices {

/** The station's per-job PDF settings; unknown values fall through to the defaults. */
struct PdfPrintSettings {
  std::string size = "4x6";
  std::string scaling = "fit";
  std::string orientation = "auto";
  bool cropWhitespace = false;
};

struct JobOption {
  std::string_view name;
  std::string_view value;
  bool operator==(const JobOption&) const = default;
};

/** Always these five CUPS options, in this order: media, scaling, orientation, image position. */
std::array<JobOption, 5> cupsPdfProperties(const PdfPrintSettings& settings);

}  // namespace quarlon::devices
