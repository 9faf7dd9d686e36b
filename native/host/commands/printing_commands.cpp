/*
 * Decodes the printing commands' arguments into jobs that call the printing service with the
 * context's timeouts and stop token. decodePdfPrintSettings fills a PdfPrintSettings from the
 * optional settings object. Each job converts the service's outcome, the printer list included,
 * into a CommandResult.
 */
#include "printing_commands.h"

#include "cups_printing.h"
#include "printing_service.h"

namespace quarlon::devices {

using bridge::Args;
using bridge::CommandResult;
using bridge::Job;
using bridge::Json;
using bridge::toCommandResult;

std::expected<PdfPrintSettings, std::string> decodePdfPrintSettings(const Args& args) {
  const auto object = args.optional<Json>("settings");
  if (!object) return std::unexpected(object.error());
  PdfPrintSettings settings;
  // No settings object, or a null one, returns the defaults of a default-constructed
  // PdfPrintSettings unchanged.
  if (!*object) return settings;

  const Args fields = args.fieldsOf(**object);
  // Each string field overwrites its default only when present; for example {"size": "A6"} changes
  // size and leaves scaling and orientation as they were.
  for (auto [name, target] : {std::pair{"size", &settings.size}, std::pair{"scaling", &settings.scaling},
                              std::pair{"orientation", &settings.orientation}}) {
    auto value = fields.optional<std::string>(name);
    if (!value) return std::unexpected(value.error());
    if (*value) *target = std::move(**value);
  }
  const auto crop = fields.optional<bool>("cropWhitespace");
  if (!crop) return std::unexpected(crop.error());
  // An absent cropWhitespace counts as false.
  settings.cropWhitespace = crop->value_or(false);
  return settings;
}

namespace {

PrintLimits limitsOf(const bridge::CommandContext& context) {
  // Taken at prepare time, so every job carries its own copy of the timeouts and the stop token.
  return PrintLimits{.timeouts = context.printTimeouts, .stop = context.stop};
}

Json printersJson(const std::vector<PrinterInfo>& printers) {
  Json list = Json::array();
  for (const auto& printer : printers) {
    // Each printer becomes an object with keys name, is_default and state, in the order the
    // service listed them.
    list.push_back({{"name", printer.name}, {"is_default", printer.isDefault}, {"state", printer.state}});
  }
  return list;
}

}  // namespace

std::expected<Job, std::string> prepareListPrinters(const Args&, bridge::CommandContext& context) {
  return
      [limits = limitsOf(context)]() -> CommandResult { return toCommandResult(listPrinters(limits), printersJson); };
}

std::expected<Job, std::string> preparePrintRaw(const Args& args, bridge::CommandContext& context) {
  auto printer = args.required<std::string>("printer");
  if (!printer) return std::unexpected(printer.error());
  auto data = args.required<std::string>("dataBase64");
  if (!data) return std::unexpected(data.error());
  return [printer = std::move(*printer), data = std::move(*data), limits = limitsOf(context)]() -> CommandResult {
    return toCommandResult(printRaw(printer, data, limits));
  };
}

std::expected<Job, std::string> preparePrintPdfSilent(const Args& args, bridge::CommandContext& context) {
  auto printer = args.required<std::string>("printer");
  if (!printer) return std::unexpected(printer.error());
  auto data = args.required<std::string>("dataBase64");
  if (!data) return std::unexpected(data.error());
  auto settings = decodePdfPrintSettings(args);
  if (!settings) return std::unexpected(settings.error());
  return [printer = std::move(*printer), data = std::move(*data), settings = std::move(*settings),
          limits = limitsOf(context)]() -> CommandResult {
    return toCommandResult(printPdfSilent(printer, data, settings, limits));
  };
}

}  // namespace quarlon::devices
