/*
 * Defines the credential-store commands and a table of the host's native commands. Each table
 * entry pairs a command name with a mode and either a prepare function or a function without
 * arguments. Each prepare function checks its arguments first and, on success, returns a Job that
 * does the work later with copies of the values. Argument errors therefore reach the page before
 * any job runs. commandTable exposes the static array as a span.
 */
#include "host/commands.h"

#include <array>

#include "devices/label_files_commands.h"
#include "devices/printing_commands.h"
#include "devices/scale_commands.h"
#include "host/secrets.h"
#include "host/server_address.h"

namespace quarlon {

namespace {

using bridge::Args;
using bridge::Command;
using bridge::CommandContext;
using bridge::CommandResult;
using bridge::Job;
using bridge::Json;
using bridge::Mode;

// Credential store ----------------------------------------------------------

std::expected<Job, std::string> prepareSecretGet(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  // The key is copied into the job because Args only refers to the message's JSON.
  return [key = *key]() -> CommandResult {
    auto value = secrets::get(key);
    if (!value) return std::unexpected(value.error());
    // An absent secret answers null, and a stored one answers its string; errors from the store
    // pass through unchanged.
    return *value ? Json(**value) : Json(nullptr);
  };
}

std::expected<Job, std::string> prepareSecretSet(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  auto value = args.required<std::string>("value");
  if (!value) return std::unexpected(value.error());
  // Both the key and the value are checked before the job exists, so a bad value never starts a
  // store call.
  return [key = *key, value = *value]() -> CommandResult {
    auto stored = secrets::set(key, value);
    if (!stored) return std::unexpected(stored.error());
    return Json(nullptr);
  };
}

std::expected<Job, std::string> prepareSecretDelete(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  return [key = *key]() -> CommandResult {
    // The store's error passes through; success answers null.
    auto removed = secrets::remove(key);
    if (!removed) return std::unexpected(removed.error());
    return Json(nullptr);
  };
}

// Server address ------------------------------------------------------------

CommandResult getApiBaseUrl() { return Json(apiBaseUrlFromEnvironment()); }

// The names are the strings the page passes to invoke. Sync and Async choose how the dispatcher
// runs each job.
const std::array kCommands{
    Command{"secret_get", Mode::Sync, prepareSecretGet},
    Command{"secret_set", Mode::Sync, prepareSecretSet},
    Command{"secret_delete", Mode::Sync, prepareSecretDelete},
    bridge::commandWithoutArgs("get_api_base_url", Mode::Sync, getApiBaseUrl),
    bridge::commandWithoutArgs("list_serial_ports", Mode::Sync, scale::listSerialPortsCommand),
    bridge::commandWithoutArgs("auto_detect_scale", Mode::Async, scale::autoDetectScaleCommand),
    Command{"start_scale_stream", Mode::Async, scale::prepareStartScaleStream},
    Command{"stop_scale_stream", Mode::Async, scale::prepareStopScaleStream},
    Command{"print_raw", Mode::Sync, devices::preparePrintRaw},
    Command{"print_pdf_silent", Mode::Async, devices::preparePrintPdfSilent},
    bridge::commandWithoutArgs("list_printers", Mode::Sync, devices::listPrintersCommand),
    Command{"save_label_file", Mode::Sync, devices::prepareSaveLabelFile},
    Command{"load_label_file", Mode::Sync, devices::prepareLoadLabelFile},
    bridge::commandWithoutArgs("list_label_files", Mode::Sync, devices::listLabelFilesCommand),
    Command{"delete_label_file", Mode::Sync, devices::prepareDeleteLabelFile},
    bridge::commandWithoutArgs("cleanup_label_files", Mode::Sync, devices::cleanupLabelFilesCommand),
};

}  // namespace

// The span points at a static array, so it stays valid for the whole run.
std::span<const bridge::Command> commandTable() { return kCommands; }

}  // namespace quarlon
