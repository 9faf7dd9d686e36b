/*
 * Implements the scale's bridge commands on top of serial port listing, scale detection and the
 * shared ScaleStreamState. Port listing and detection answer directly. Starting a stream decodes
 * the serial settings, protocol, unit and a page channel into a StreamRequest; its job turns that
 * into settings and starts a stream whose frames are pushed to the channel as grams and stable.
 * Stopping takes an optional stream id and answers null.
 */
#include "scale_commands.h"

#include "scale_detect.h"
#include "scale_stream_state.h"
#include "serial_port_list.h"

namespace quarlon::scale {

namespace {

using bridge::Args;
using bridge::ChannelRef;
using bridge::CommandContext;
using bridge::CommandResult;
using bridge::Job;
using bridge::Json;
using bridge::toCommandResult;

Json detectedScaleJson(const std::optional<DetectedScale>& scale) {
  // No scale found is a null result, not an error.
  if (!scale) return Json(nullptr);
  return Json{{"port", scale->port},
              {"baud", scale->baud},
              {"protocol", protocolId(scale->heard.protocol)},
              {"unit", unitId(scale->heard.unit)},
              {"unitDetected", scale->heard.unitDetected}};
}

}  // namespace

CommandResult listSerialPortsCommand() {
  Json ports = Json::array();
  // A failure to list ports yields an empty array here, while autoDetectScaleCommand passes the
  // same error on.
  if (const auto names = listSerialPorts()) {
    for (const auto& name : *names) ports.push_back(Json{{"name", name}});
  }
  return ports;
}

CommandResult autoDetectScaleCommand() {
  const auto ports = listSerialPorts();
  if (!ports) return std::unexpected(ports.error());
  return toCommandResult(detectScale(*ports), detectedScaleJson);
}

std::expected<Job, std::string> prepareStartScaleStream(const Args& args, CommandContext& context) {
  auto port = args.required<std::string>("port");
  if (!port) return std::unexpected(port.error());
  auto baud = args.required<std::uint32_t>("baud");
  if (!baud) return std::unexpected(baud.error());
  auto dataBits = args.required<std::uint8_t>("dataBits");
  if (!dataBits) return std::unexpected(dataBits.error());
  auto parity = args.required<std::string>("parity");
  if (!parity) return std::unexpected(parity.error());
  auto stopBits = args.required<std::uint8_t>("stopBits");
  if (!stopBits) return std::unexpected(stopBits.error());
  auto command = args.required<std::string>("command");
  if (!command) return std::unexpected(command.error());
  auto protocol = args.required<std::string>("protocol");
  if (!protocol) return std::unexpected(protocol.error());
  auto unit = args.required<std::string>("unit");
  if (!unit) return std::unexpected(unit.error());
  auto onWeight = args.required<ChannelRef>("onWeight");
  if (!onWeight) return std::unexpected(onWeight.error());
  // Only the argument types are checked here; streamSettingsFrom decides whether the values form
  // valid settings when the job runs, so a bad parity or protocol surfaces as the job's error.
  StreamRequest request{.port = std::move(*port),
                        .baud = *baud,
                        .dataBits = *dataBits,
                        .parity = std::move(*parity),
                        .stopBits = *stopBits,
                        .command = std::move(*command),
                        .protocol = std::move(*protocol),
                        .unit = std::move(*unit)};
  // The job copies the push function, the channel id and the shared stream state, keeping the
  // state alive while it waits on the worker pool; the frame callback copies push and channel
  // again so it can outlive the job.
  return [request = std::move(request), channel = onWeight->id, push = context.pushToChannel,
          streams = context.scaleStreams]() -> CommandResult {
    auto settings = streamSettingsFrom(request);
    if (!settings) return std::unexpected(settings.error());
    return toCommandResult(streams->start(std::move(*settings), [push, channel](const ScaleFrame& frame) {
      push(channel, Json{{"grams", frame.grams}, {"stable", frame.stable}});
    }));
  };
}

std::expected<Job, std::string> prepareStopScaleStream(const Args& args, CommandContext& context) {
  // A missing streamId reaches stop as an empty optional; only a wrongly typed one fails.
  auto streamId = args.optional<std::uint64_t>("streamId");
  if (!streamId) return std::unexpected(streamId.error());
  return [streamId = *streamId, streams = context.scaleStreams]() -> CommandResult {
    streams->stop(streamId);
    return Json(nullptr);
  };
}

}  // namespace quarlon::scale
