/*
 * Crops a PDF's white margins with two Ghostscript runs: the bbox device measures the printed
 * area, then pdfwrite rewrites the document with a CropBox pdfmark grown by a margin.
 * cropPdfWhitespace first checks the "%PDF-" header, then makes both paths absolute because
 * Ghostscript runs in the output's folder. Each failure becomes a German message: not started,
 * timed out, stopped, a failed exit, or no box found. The helpers parse the first HiResBoundingBox
 * line into four finite numbers and format the crop box the same way under any locale.
 */
#include "pdf_crop.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ranges>
#include <vector>

#include "ascii_text.h"
#include "bounded_program.h"

namespace quarlon::devices {

namespace {

// Only the high-resolution line matches; the integer "%%BoundingBox:" line does not start with
// this prefix.
constexpr std::string_view HI_RES_PREFIX = "%%HiResBoundingBox:";
// Added on every side of the measured box; 6 points are 6/72 inch, about 2.1 mm.
constexpr double MARGIN_PT = 6;

/** Ghostscript's text for a run that ended badly; `purpose` names the run ("Rand-Erkennung", ...). */
std::string failureText(const ProgramFailure& failure, std::string_view purpose, const PrintLimits& limits) {
  // Stopped breaks out to the shared STOPPED_BY_PROGRAM_END text, which does not name the purpose.
  switch (failure.kind) {
    case ProgramFailure::Kind::NotStarted:
      return "Ghostscript für " + std::string(purpose) + " nicht verfügbar: " + failure.reason;
    case ProgramFailure::Kind::TimedOut:
      return std::string(purpose) + " abgebrochen (" + timeoutText(limits.timeouts.ghostscript) + ").";
    case ProgramFailure::Kind::Stopped: break;
  }
  return STOPPED_BY_PROGRAM_END;
}

/** "gs" from the search path, with the options every run shares: quiet, batch, no file access beyond its own. */
std::expected<ProgramRun, std::string> runGhostscript(std::vector<std::string> arguments, std::string_view purpose,
                                                      const std::string& folder, const PrintLimits& limits) {
  // The shared options go in front, so the caller's device, PostScript and input arguments follow
  // them; -dNOPAUSE and -dBATCH make gs finish without waiting for input.
  arguments.insert(arguments.begin(), {"gs", "-dSAFER", "-q", "-dNOPAUSE", "-dBATCH"});
  // Bounded both by the Ghostscript time limit and by the program-end stop token, with `folder` as
  // the working folder.
  auto run = runBounded(arguments, folder, {.timeLimit = limits.timeouts.ghostscript, .stop = limits.stop});
  if (!run) return std::unexpected(failureText(run.error(), purpose, limits));
  return std::move(*run);
}

/** The document's first bytes name its kind; anything else would be run as PostScript. */
bool startsAsPdf(const std::string& path) {
  // Zero-filled, and only the bytes actually read are compared, so a file shorter than five bytes
  // fails; so does one that cannot be opened.
  char head[5] = {};
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const std::size_t read = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return std::string_view(head, read) == "%PDF-";
}

std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  // from_chars ignores the locale, and the whole word must be used: "12x" gives none.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> splitAtWhiteSpace(std::string_view text) {
  std::vector<std::string_view> words;
  for (text = scale::trimAscii(text); !text.empty(); text = scale::trimAscii(text)) {
    // The word runs to the first ASCII space, or to the end of the text.
    const auto length = static_cast<std::size_t>(std::ranges::find_if(text, scale::isAsciiSpace) - text.begin());
    words.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return words;
}

std::optional<BoundingBox> parseBoxNumbers(std::string_view text) {
  const auto words = splitAtWhiteSpace(text);
  // Exactly four words: " 12.5 30 200.25 150" gives x0 12.5, y0 30, x1 200.25, y1 150.
  if (words.size() != 4) return std::nullopt;
  double numbers[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const auto number = parseNumber(words[i]);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    numbers[i] = *number;
  }
  const BoundingBox box{numbers[0], numbers[1], numbers[2], numbers[3]};
  // An empty area, such as "0 0 0 0" for a blank page, fails this test and gives none.
  if (!(box.x0 < box.x1 && box.y0 < box.y1)) return std::nullopt;
  return box;
}

/** Locale-independent: the decimal point stays a point under a German locale. */
std::string fixedThreeDecimals(double value) {
  char buffer[64];
  // Fixed notation with three decimals: 6.5 becomes "6.500", never "6,500".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr);
}

std::string trimmedText(const std::string& text) { return std::string(scale::trimAscii(text)); }

}  // namespace

std::optional<BoundingBox> firstHiResBoundingBox(std::string_view ghostscriptOutput) {
  // Lines end at LF; a trailing CR is cut off so CRLF output matches too.
  for (auto range : ghostscriptOutput | std::views::split('\n')) {
    std::string_view line(range.begin(), range.end());
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Only the first matching line counts; if it is unusable the result is none, even when a later
    // line would parse.
    if (line.starts_with(HI_RES_PREFIX)) return parseBoxNumbers(line.substr(HI_RES_PREFIX.size()));
  }
  return std::nullopt;
}

std::string cropBoxText(const BoundingBox& box) {
  std::string text;
  // Example: box {2, 10, 200, 150} gives "0.000 4.000 206.000 156.000"; only the lower left is
  // held at zero.
  for (const double value :
       {std::max(box.x0 - MARGIN_PT, 0.0), std::max(box.y0 - MARGIN_PT, 0.0), box.x1 + MARGIN_PT, box.y1 + MARGIN_PT}) {
    if (!text.empty()) text += ' ';
    text += fixedThreeDecimals(value);
  }
  return text;
}

std::expected<void, std::string> cropPdfWhitespace(const std::string& inputPath, const std::string& outputPath,
                                                   const PrintLimits& limits) {
  // Checked before any run; other bytes would be run as PostScript.
  if (!startsAsPdf(inputPath)) return std::unexpected("PDF-Zuschnitt abgelehnt: die Daten sind kein PDF.");
  // Ghostscript runs in the output's folder: paths must not depend on where this program runs.
  const auto input = std::filesystem::absolute(inputPath).string();
  const auto output = std::filesystem::absolute(outputPath);
  const std::string folder = output.parent_path().string();
  const auto measured = runGhostscript({"-sDEVICE=bbox", input}, "Rand-Erkennung", folder, limits);
  if (!measured) return std::unexpected(measured.error());
  if (!measured->succeeded) {
    return std::unexpected("Rand-Erkennung fehlgeschlagen: " + trimmedText(measured->standardError));
  }
  // The bbox device reports on the error output; both streams are searched.
  const auto box = firstHiResBoundingBox(measured->standardOutput + "\n" + measured->standardError);
  if (!box) return std::unexpected("Kein bedruckter PDF-Bereich erkannt.");

  // -c runs the pdfmark before -f reads the input; /PAGES gives every page the first page's box.
  const auto rewritten = runGhostscript({"-sDEVICE=pdfwrite", "-sOutputFile=" + output.string(), "-c",
                                         "[/CropBox [" + cropBoxText(*box) + "] /PAGES pdfmark", "-f", input},
                                        "PDF-Zuschnitt", folder, limits);
  if (!rewritten) return std::unexpected(rewritten.error());
  if (!rewritten->succeeded) {
    return std::unexpected("PDF-Zuschnitt fehlgeschlagen: " + trimmedText(rewritten->standardError));
  }
  return {};
}

}  // namespace quarlon::devices
