#pragma once
// Crops the white margins off a PDF with Ghostscript, for carrier labels that come
// as a small label in the corner of a large page.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "print_limits.h"

namespace quarlon::devices {

/** A box in PostScript points: lower left (x0, y0), upper right (x1, y1). */
struct BoundingBox {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/**
 * The box of the first "%%HiResBoundingBox:" line of Ghostscript's bbox output;
 * none when there is no such line or the first one is unusable (not four finite
 * numbers, or an empty area as for a blank page).
 */
std::optional<BoundingBox> firstHiResBoundingBox(std::string_view ghostscriptOutput);

/**
 * The crop box: `box` grown by 6 points on every side, never below 0 at the lower
 * left; "left bottom right top" with three decimals each.
 */
std::string cropBoxText(const BoundingBox& box);

/**
 * Writes `outputPath`: the PDF at `inputPath` with every page cropped to the first page's
 * printed area. Only a document that starts as a PDF ("%PDF-") reaches Ghostscript,
 * which runs with -dSAFER inside the folder of `outputPath` (its working and temporary
 * folder, and the only place it writes to) and within the Ghostscript time limit.
 */
std::expected<void, std::string> cropPdfWhitespace(const std::string& inputPath, const std::string& outputPath,
                                                   const PrintLimits& limits);

}  // namespace quarlon::devices
