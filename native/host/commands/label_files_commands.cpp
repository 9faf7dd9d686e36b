/*
 * Turns the label file store's bridge calls into jobs. Each prepare function decodes its arguments
 * at once, failing with the argument error, and returns a job that owns the decoded values. The
 * store is opened on the application's label folder only when the job runs, so a missing folder
 * becomes the job's error, not an argument error. List and cleanup take no arguments and go
 * straight to the store.
 */
#include "label_files_commands.h"

#include "label_file_store.h"

namespace quarlon::devices {

namespace {

using bridge::Args;
using bridge::CommandResult;
using bridge::Job;
using bridge::toCommandResult;

/** Runs `use` on the store in the application's label folder. */
template <class Use>
CommandResult withStore(Use use) {
  // Resolving the folder can fail; its error text becomes the command's error unchanged and no
  // store is built.
  const auto directory = applicationLabelDirectory();
  if (!directory) return std::unexpected(directory.error());
  return toCommandResult(use(LabelFileStore(*directory)));
}

}  // namespace

std::expected<Job, std::string> prepareSaveLabelFile(const Args& args, bridge::CommandContext&) {
  auto orderId = args.required<std::string>("orderId");
  if (!orderId) return std::unexpected(orderId.error());
  auto data = args.required<std::string>("dataBase64");
  if (!data) return std::unexpected(data.error());
  auto mime = args.required<std::string>("mime");
  if (!mime) return std::unexpected(mime.error());
  auto format = args.required<std::string>("format");
  if (!format) return std::unexpected(format.error());
  // An absent trackingNumber is an empty optional, not an error; only a decoding failure ends the
  // preparation here.
  auto trackingNumber = args.optional<std::string>("trackingNumber");
  if (!trackingNumber) return std::unexpected(trackingNumber.error());
  // The job moves in its own copies of all five values so it can run after the Args are gone; the
  // inner lambda may capture by reference because withStore calls it before the job returns.
  return [orderId = std::move(*orderId), data = std::move(*data), mime = std::move(*mime), format = std::move(*format),
          trackingNumber = std::move(*trackingNumber)]() {
    return withStore(
        [&](const LabelFileStore& store) { return store.save(orderId, data, mime, format, trackingNumber); });
  };
}

std::expected<Job, std::string> prepareLoadLabelFile(const Args& args, bridge::CommandContext&) {
  auto orderId = args.required<std::string>("orderId");
  if (!orderId) return std::unexpected(orderId.error());
  return [orderId = std::move(*orderId)]() {
    return withStore([&](const LabelFileStore& store) { return store.load(orderId); });
  };
}

std::expected<Job, std::string> prepareDeleteLabelFile(const Args& args, bridge::CommandContext&) {
  auto orderId = args.required<std::string>("orderId");
  if (!orderId) return std::unexpected(orderId.error());
  return [orderId = std::move(*orderId)]() {
    return withStore([&](const LabelFileStore& store) { return store.remove(orderId); });
  };
}

CommandResult listLabelFilesCommand() {
  return withStore([](const LabelFileStore& store) { return store.list(); });
}

CommandResult cleanupLabelFilesCommand() {
  return withStore([](const LabelFileStore& store) { return store.cleanup(); });
}

}  // namespace quarlon::devices
