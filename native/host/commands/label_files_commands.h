/*
 * Declares the label file store's bridge commands: save, load and delete decode their arguments
 * into deferred jobs, while list and cleanup return their result directly without arguments.
 */
#pragma once
// Bridge commands of the label file store.
#include "dispatcher.h"

namespace quarlon::devices {

std::expected<bridge::Job, std::string> prepareSaveLabelFile(const bridge::Args& args, bridge::CommandContext&);
std::expected<bridge::Job, std::string> prepareLoadLabelFile(const bridge::Args& args, bridge::CommandContext&);
std::expected<bridge::Job, std::string> prepareDeleteLabelFile(const bridge::Args& args, bridge::CommandContext&);
bridge::CommandResult listLabelFilesCommand();
bridge::CommandResult cleanupLabelFilesCommand();

}  // namespace quarlon::devices
