#pragma once
// Printing without a dialog: raw label data and silent PDF jobs to a named printer.
#include <expected>
#include <string>
#include <string_view>

#include "pdf_print_settings.h"
#include "print_limits.h"

namespace quarlon::devices {

inline constexpr std::string_view RAW_JOB_TITLE = "WMS Versandlabel (ZPL)";
inline constexpr std::string_view PDF_JOB_TITLE = "WMS Versandlabel";

/** Decodes `dataBase64` and sends the bytes unchanged to `printer`. */
std::expected<void, std::string> printRaw(const std::string& printer, std::string_view dataBase64,
                                          const PrintLimits& limits);

/**
 * Decodes the PDF in `dataBase64`, crops its white margins when the settings ask
 * for it, and prints it with the settings' job options. The job's private temporary
 * folder is gone when this returns, whatever the outcome.
 */
std::expected<void, std::string> printPdfSilent(const std::string& printer, std::string_view dataBase64,
                                                const PdfPrintSettings& settings, const PrintLimits& limits);

}  // namespace quarlon::devices
