#include "printing_service.h"

#include <optional>

#include "base64.h"
#include "cups_printing.h"
#include "pdf_crop.h"
#include "temporary_paths.h"

namespace quarlon::devices {

namespace {

std::expected<std::string, std::string> decodePrintData(std::string_view dataBase64) {
  auto bytes = decodeBase64(dataBase64);
  if (!bytes) return std::unexpected("Label-Daten (base64) ungültig: " + bytes.error());
  return bytes;
}

}  // namespace

std::expected<void, std::string> printRaw(const std::string& printer, std::string_view dataBase64) {
  const auto bytes = decodePrintData(dataBase64);
  if (!bytes) return std::unexpected(bytes.error());
  return submitRawJob(printer, RAW_JOB_TITLE, *bytes);
}

std::expected<void, std::string> printPdfSilent(const std::string& printer, std::string_view dataBase64,
                                                const PdfPrintSettings& settings) {
  const auto bytes = decodePrintData(dataBase64);
  if (!bytes) return std::unexpected(bytes.error());

  auto pdf = TemporaryFile::create("wms-print-XXXXXX.pdf");
  if (!pdf) return std::unexpected("Temp-PDF konnte nicht angelegt werden: " + pdf.error());
  if (auto written = pdf->writeAndClose(*bytes); !written) {
    return std::unexpected("Temp-PDF konnte nicht geschrieben werden: " + written.error());
  }

  std::string printedPath = pdf->path();
  std::optional<ScopedRemoval> cropDirectory;
  if (settings.cropWhitespace) {
    auto directory = createTemporaryDirectory("wms-print-crop-XXXXXX");
    if (!directory) return std::unexpected("Temp-Verzeichnis für PDF-Zuschnitt: " + directory.error());
    cropDirectory.emplace(std::move(*directory));
    printedPath = cropDirectory->path() + "/label-cropped.pdf";
    // A failed crop fails the job: the uncropped page is never printed instead.
    if (auto cropped = cropPdfWhitespace(pdf->path(), printedPath); !cropped) return cropped;
  }
  return submitFileJob(printer, PDF_JOB_TITLE, printedPath, cupsPdfProperties(settings));
}

}  // namespace quarlon::devices
