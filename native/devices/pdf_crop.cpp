#include "pdf_crop.h"

#include <glib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ranges>
#include <vector>

#include "ascii_text.h"

namespace quarlon::devices {

namespace {

constexpr std::string_view HI_RES_PREFIX = "%%HiResBoundingBox:";
constexpr double MARGIN_PT = 6;

struct ProgramRun {
  bool succeeded = false;
  std::string standardOutput;
  std::string standardError;
};

/** Ghostscript's output as text: invalid UTF-8 replaced. */
std::string validUtf8(const gchar* bytes) {
  if (bytes == nullptr) return {};
  g_autofree gchar* valid = g_utf8_make_valid(bytes, -1);
  return valid;
}

/** Runs "gs" from the search path with `arguments`; fails with the reason it could not be started. */
std::expected<ProgramRun, std::string> runGhostscript(const std::vector<std::string>& arguments) {
  std::vector<gchar*> argv{const_cast<gchar*>("gs")};
  for (const auto& argument : arguments) argv.push_back(const_cast<gchar*>(argument.c_str()));
  argv.push_back(nullptr);

  g_autofree gchar* standardOutput = nullptr;
  g_autofree gchar* standardError = nullptr;
  gint waitStatus = 0;
  g_autoptr(GError) error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &standardOutput,
                    &standardError, &waitStatus, &error)) {
    return std::unexpected(std::string(error->message));
  }
  return ProgramRun{g_spawn_check_wait_status(waitStatus, nullptr) != FALSE, validUtf8(standardOutput),
                    validUtf8(standardError)};
}

std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::vector<std::string_view> splitAtWhiteSpace(std::string_view text) {
  std::vector<std::string_view> words;
  for (text = scale::trimAscii(text); !text.empty(); text = scale::trimAscii(text)) {
    const auto length = static_cast<std::size_t>(std::ranges::find_if(text, scale::isAsciiSpace) - text.begin());
    words.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return words;
}

std::optional<BoundingBox> parseBoxNumbers(std::string_view text) {
  const auto words = splitAtWhiteSpace(text);
  if (words.size() != 4) return std::nullopt;
  double numbers[4];
  for (std::size_t i = 0; i < 4; ++i) {
    const auto number = parseNumber(words[i]);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    numbers[i] = *number;
  }
  const BoundingBox box{numbers[0], numbers[1], numbers[2], numbers[3]};
  if (!(box.x0 < box.x1 && box.y0 < box.y1)) return std::nullopt;
  return box;
}

/** Locale-independent: the decimal point stays a point under a German locale. */
std::string fixedThreeDecimals(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  return std::string(buffer, result.ptr);
}

std::string trimmedText(const std::string& text) { return std::string(scale::trimAscii(text)); }

}  // namespace

std::optional<BoundingBox> firstHiResBoundingBox(std::string_view ghostscriptOutput) {
  for (auto range : ghostscriptOutput | std::views::split('\n')) {
    std::string_view line(range.begin(), range.end());
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(HI_RES_PREFIX)) return parseBoxNumbers(line.substr(HI_RES_PREFIX.size()));
  }
  return std::nullopt;
}

std::string cropBoxText(const BoundingBox& box) {
  std::string text;
  for (const double value :
       {std::max(box.x0 - MARGIN_PT, 0.0), std::max(box.y0 - MARGIN_PT, 0.0), box.x1 + MARGIN_PT, box.y1 + MARGIN_PT}) {
    if (!text.empty()) text += ' ';
    text += fixedThreeDecimals(value);
  }
  return text;
}

std::expected<void, std::string> cropPdfWhitespace(const std::string& inputPath, const std::string& outputPath) {
  const auto measured = runGhostscript({"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=bbox", inputPath});
  if (!measured) return std::unexpected("Ghostscript für Rand-Erkennung nicht verfügbar: " + measured.error());
  if (!measured->succeeded) {
    return std::unexpected("Rand-Erkennung fehlgeschlagen: " + trimmedText(measured->standardError));
  }
  // The bbox device reports on the error output; both streams are searched.
  const auto box = firstHiResBoundingBox(measured->standardOutput + "\n" + measured->standardError);
  if (!box) return std::unexpected("Kein bedruckter PDF-Bereich erkannt.");

  const auto rewritten =
      runGhostscript({"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pdfwrite", "-sOutputFile=" + outputPath, "-c",
                      "[/CropBox [" + cropBoxText(*box) + "] /PAGES pdfmark", "-f", inputPath});
  if (!rewritten) return std::unexpected("Ghostscript für PDF-Zuschnitt nicht verfügbar: " + rewritten.error());
  if (!rewritten->succeeded) {
    return std::unexpected("PDF-Zuschnitt fehlgeschlagen: " + trimmedText(rewritten->standardError));
  }
  return {};
}

}  // namespace quarlon::devices
