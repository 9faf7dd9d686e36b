#pragma once
// The CUPS client: destinations and job submission. The server is the one libcups
// is configured for (CUPS_SERVER, client.conf). Every call waits for the server at
// most the print-server time limit and fails with "Druckserver antwortet nicht
// (Zeitüberschreitung nach N s)." when it is over.
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pdf_print_settings.h"
#include "print_limits.h"

namespace quarlon::devices {

struct PrinterInfo {
  std::string name;
  bool isDefault = false;
  /** "READY", "OFFLINE", "PAUSED", "PRINTING" or "UNKNOWN". */
  std::string_view state;
};

/** The state word for a destination's "printer-state" and "printer-state-reasons" values. */
std::string_view printerStateWord(std::string_view state, std::string_view reasons);

/** Every destination in the order CUPS enumerates them; empty when there are none or CUPS is unreachable. */
std::expected<std::vector<PrinterInfo>, std::string> listPrinters(const PrintLimits& limits);

/**
 * Looks `printer` up by its exact name (CUPS itself ignores letter case), then
 * submits `bytes` as one raw job that CUPS passes unfiltered to the device.
 * Fails with "Drucker nicht gefunden: …" or the printing system's own error text.
 */
std::expected<void, std::string> submitRawJob(const std::string& printer, std::string_view title,
                                              std::string_view bytes, const PrintLimits& limits);

/** As submitRawJob, for the file at `path` with the given job options. */
std::expected<void, std::string> submitFileJob(const std::string& printer, std::string_view title,
                                               const std::string& path, std::span<const JobOption> options,
                                               const PrintLimits& limits);

}  // namespace quarlon::devices
