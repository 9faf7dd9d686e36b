/*
 * Declares the scale's bridge commands: port listing and auto-detection need no arguments and
 * answer directly, while starting and stopping a stream decode arguments into jobs that use the
 * command context.
 */
#pragma once
// The scale's bridge commands: list_serial_ports, auto_detect_scale,
// start_scale_stream and stop_scale_stream.
#include "dispatcher.h"

namespace quarlon::scale {

bridge::CommandResult listSerialPortsCommand();
bridge::CommandResult autoDetectScaleCommand();
std::expected<bridge::Job, std::string> prepareStartScaleStream(const bridge::Args& args,
                                                                bridge::CommandContext& context);
std::expected<bridge::Job, std::string> prepareStopScaleStream(const bridge::Args& args,
                                                               bridge::CommandContext& context);

}  // namespace quarlon::scale
