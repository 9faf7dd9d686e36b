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
  if (!*object) return settings;

  const Args fields = args.fieldsOf(**object);
  for (auto [name, target] : {std::pair{"size", &settings.size}, std::pair{"scaling", &settings.scaling},
                              std::pair{"orientation", &settings.orientation}}) {
    auto value = fields.optional<std::string>(name);
    if (!value) return std::unexpected(value.error());
    if (*value) *target = std::move(**value);
  }
  const auto crop = fields.optional<bool>("cropWhitespace");
  if (!crop) return std::unexpected(crop.error());
  settings.cropWhitespace = crop->value_or(false);
  return settings;
}

CommandResult listPrintersCommand() {
  Json printers = Json::array();
  for (const auto& printer : listPrinters()) {
    printers.push_back({{"name", printer.name}, {"is_default", printer.isDefault}, {"state", printer.state}});
  }
  return printers;
}

std::expected<Job, std::string> preparePrintRaw(const Args& args, bridge::CommandContext&) {
  auto printer = args.required<std::string>("printer");
  if (!printer) return std::unexpected(printer.error());
  auto data = args.required<std::string>("dataBase64");
  if (!data) return std::unexpected(data.error());
  return [printer = std::move(*printer), data = std::move(*data)]() -> CommandResult {
    return toCommandResult(printRaw(printer, data));
  };
}

std::expected<Job, std::string> preparePrintPdfSilent(const Args& args, bridge::CommandContext&) {
  auto printer = args.required<std::string>("printer");
  if (!printer) return std::unexpected(printer.error());
  auto data = args.required<std::string>("dataBase64");
  if (!data) return std::unexpected(data.error());
  auto settings = decodePdfPrintSettings(args);
  if (!settings) return std::unexpected(settings.error());
  return [printer = std::move(*printer), data = std::move(*data), settings = std::move(*settings)]() -> CommandResult {
    return toCommandResult(printPdfSilent(printer, data, settings));
  };
}

}  // namespace quarlon::devices
