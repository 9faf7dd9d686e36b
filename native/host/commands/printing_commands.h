#pragma once
// Bridge commands of the printing service: list_printers, print_raw, print_pdf_silent.
// Each one waits for the print server (and Ghostscript) on a worker, within the limits of
// the command context.
#include "dispatcher.h"
#include "pdf_print_settings.h"

namespace quarlon::devices {

/**
 * The optional `settings` argument: absent or null settings and fields take the
 * defaults; a field of the wrong type is the bridge's argument error.
 */
std::expected<PdfPrintSettings, std::string> decodePdfPrintSettings(const bridge::Args& args);

std::expected<bridge::Job, std::string> prepareListPrinters(const bridge::Args& args, bridge::CommandContext&);
std::expected<bridge::Job, std::string> preparePrintRaw(const bridge::Args& args, bridge::CommandContext&);
std::expected<bridge::Job, std::string> preparePrintPdfSilent(const bridge::Args& args, bridge::CommandContext&);

}  // namespace quarlon::devices
