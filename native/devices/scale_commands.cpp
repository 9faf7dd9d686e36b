/*
 * Bridge commands for serial scales: listing ports, passive detection, and starting and stopping a
 * weight stream. The stream commands work in two steps: each prepare function reads its arguments
 * at once and fails on a missing or wrong one, then returns a Job closure that later does the work
 * on the shared scale stream registry taken from the command context. A started stream pushes
 * every frame as {grams, stable} to the caller's channel, and the job's result is the new stream
 * id.
 */
#include "devices/scale_commands.h"

#include "devices/scale_detect.h"
#include "devices/scale_stream_state.h"
#include "devices/serial_port_list.h"

namespace quarlon::scale {

namespace {

using bridge::Args;
using bridge::ChannelRef;
using bridge::CommandContext;
using bridge::CommandResult;
using bridge::Job;
using bridge::Json;

/** Decodes one required argument into `into`; on failure keeps the argument error. */
template <class T>
bool decode(const Args& args, std::string_view name, T& into, std::string& error) {
  auto value = args.required<T>(name);
  if (!value) {
    error = std::move(value.error());
    return false;
  }
  into = std::move(*value);
  return true;
}

Json detectedScaleJson(const DetectedScale& scale) {
  return Json{{"port", scale.port},
              {"baud", scale.baud},
              {"protocol", protocolId(scale.heard.protocol)},
              {"unit", unitId(scale.heard.unit)},
              {"unitDetected", scale.heard.unitDetected}};
}

}  // namespace

CommandResult listSerialPortsCommand() {
  Json ports = Json::array();
  // When listing fails, the answer is an empty array, not an error, unlike autoDetectScaleCommand.
  if (const auto names = listSerialPorts()) {
    for (const auto& name : *names) ports.push_back(Json{{"name", name}});
  }
  return ports;
}

CommandResult autoDetectScaleCommand() {
  const auto ports = listSerialPorts();
  if (!ports) return std::unexpected(ports.error());
  const auto detected = detectScale(*ports);
  if (!detected) return std::unexpected(detected.error());
  // The outer result holds errors; an empty inner result, when no scale was heard, becomes JSON
  // null.
  return *detected ? detectedScaleJson(**detected) : Json(nullptr);
}

std::expected<Job, std::string> prepareStartScaleStream(const Args& args, CommandContext& context) {
  StreamRequest request;
  ChannelRef onWeight;
  std::string error;
  // The || chain stops at the first failing argument, so only that argument's error is returned.
  if (!decode(args, "port", request.port, error) || !decode(args, "baud", request.baud, error) ||
      !decode(args, "dataBits", request.dataBits, error) || !decode(args, "parity", request.parity, error) ||
      !decode(args, "stopBits", request.stopBits, error) || !decode(args, "command", request.command, error) ||
      !decode(args, "protocol", request.protocol, error) || !decode(args, "unit", request.unit, error) ||
      !decode(args, "onWeight", onWeight, error)) {
    return std::unexpected(error);
  }
  // Everything is captured by value, so the job does not refer to `args` or `context` when it runs
  // later.
  return [request = std::move(request), channel = onWeight.id, push = context.pushToChannel,
          streams = context.scaleStreams]() -> CommandResult {
    // The settings are built from the request only when the job runs, so an invalid combination
    // fails the job, not the prepare step.
    auto settings = streamSettingsFrom(request);
    if (!settings) return std::unexpected(settings.error());
    // The frame callback keeps its own copies of the push function and the channel id.
    auto id = streams->start(std::move(*settings), [push, channel](const ScaleFrame& frame) {
      push(channel, Json{{"grams", frame.grams}, {"stable", frame.stable}});
    });
    if (!id) return std::unexpected(id.error());
    return Json(*id);
  };
}

std::expected<Job, std::string> prepareStopScaleStream(const Args& args, CommandContext& context) {
  // Only a malformed streamId fails here; the stop job always returns null.
  auto streamId = args.optional<std::uint64_t>("streamId");
  if (!streamId) return std::unexpected(streamId.error());
  return [streamId = *streamId, streams = context.scaleStreams]() -> CommandResult {
    streams->stop(streamId);
    return Json(nullptr);
  };
}

}  // namespace quarlon::scale
