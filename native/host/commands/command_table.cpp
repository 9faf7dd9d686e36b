/*
 * Builds the one table of native commands that the dispatcher reads, listing each command's name,
 * its mode and the function that prepares or runs it. Printing commands, including listing
 * printers, run as Async jobs so the main thread never waits on the print server. commandTable
 * returns a span over the static array.
 */
#include "command_table.h"

#include <array>

#include "label_files_commands.h"
#include "printing_commands.h"
#include "scale_commands.h"
#include "secrets_commands.h"

namespace quarlon {

namespace {

using bridge::Command;
using bridge::commandWithoutArgs;
using bridge::Mode;

// Each name is what the page passes to invoke; a name not listed here is answered with the
// unknown-command error.
const std::array COMMANDS{
    Command{"secret_get", Mode::Sync, prepareSecretGet},
    Command{"secret_set", Mode::Sync, prepareSecretSet},
    Command{"secret_delete", Mode::Sync, prepareSecretDelete},
    commandWithoutArgs("get_api_base_url", Mode::Sync, getApiBaseUrlCommand),
    commandWithoutArgs("list_serial_ports", Mode::Sync, scale::listSerialPortsCommand),
    commandWithoutArgs("auto_detect_scale", Mode::Async, scale::autoDetectScaleCommand),
    Command{"start_scale_stream", Mode::Async, scale::prepareStartScaleStream},
    Command{"stop_scale_stream", Mode::Async, scale::prepareStopScaleStream},
    // The print server may be slow or silent: never waited for on the main thread.
    Command{"print_raw", Mode::Async, devices::preparePrintRaw},
    Command{"print_pdf_silent", Mode::Async, devices::preparePrintPdfSilent},
    Command{"list_printers", Mode::Async, devices::prepareListPrinters},
    Command{"save_label_file", Mode::Sync, devices::prepareSaveLabelFile},
    Command{"load_label_file", Mode::Sync, devices::prepareLoadLabelFile},
    commandWithoutArgs("list_label_files", Mode::Sync, devices::listLabelFilesCommand),
    Command{"delete_label_file", Mode::Sync, devices::prepareDeleteLabelFile},
    commandWithoutArgs("cleanup_label_files", Mode::Sync, devices::cleanupLabelFilesCommand),
};

}  // namespace

// The span refers to a static array and stays valid for the whole program.
std::span<const bridge::Command> commandTable() { return COMMANDS; }

}  // namespace quarlon
