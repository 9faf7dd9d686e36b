/*
 * Prints label data without a dialog; both entry points decode the base64 first and give a German
 * message when it is invalid. Raw bytes go straight to a raw CUPS job. A PDF is written into a
 * private temporary folder, optionally cropped there into a second file, and that file is
 * submitted with the job options taken from the settings.
 */
#include "printing_service.h"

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

std::expected<void, std::string> printRaw(const std::string& printer, std::string_view dataBase64,
                                          const PrintLimits& limits) {
  const auto bytes = decodePrintData(dataBase64);
  if (!bytes) return std::unexpected(bytes.error());
  return submitRawJob(printer, RAW_JOB_TITLE, *bytes, limits);
}

std::expected<void, std::string> printPdfSilent(const std::string& printer, std::string_view dataBase64,
                                                const PdfPrintSettings& settings, const PrintLimits& limits) {
  const auto bytes = decodePrintData(dataBase64);
  if (!bytes) return std::unexpected(bytes.error());

  // One private folder holds the document and the crop, and is all Ghostscript may write to.
  const auto folder = createTemporaryDirectory("wms-print-XXXXXX");
  if (!folder) return std::unexpected("Temp-Verzeichnis für den PDF-Druck: " + folder.error());
  // A fixed name is enough because the folder is new for each job.
  const std::string pdf = folder->path() + "/label.pdf";
  if (auto written = writePrivateFile(pdf, *bytes); !written) {
    return std::unexpected("Temp-PDF konnte nicht geschrieben werden: " + written.error());
  }
  // Without cropping, the decoded file itself is printed.
  std::string printedPath = pdf;
  if (settings.cropWhitespace) {
    printedPath = folder->path() + "/label-cropped.pdf";
    // A failed crop fails the job: the uncropped page is never printed instead.
    if (auto cropped = cropPdfWhitespace(pdf, printedPath, limits); !cropped) return cropped;
  }
  // `folder` stays in scope until this call returns, so the printed file exists for the whole
  // submission.
  return submitFileJob(printer, PDF_JOB_TITLE, printedPath, cupsPdfProperties(settings), limits);
}

}  // namespace quarlon::devices
