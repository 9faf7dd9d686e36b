/*
 * Drives the scale commands through the host's real command table against pseudo-terminal scales
 * that the tests write frames into. Host records every value pushed to a channel so tests can wait
 * for frames, and it pumps the main context until each command answers. startArgs builds a valid
 * start request, and the tests change one key at a time. ExtraPorts adds the pseudo-terminals to
 * the port list used for listing and detection.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "commands/command_table.h"
#include "devices/pty_scale.h"
#include "dispatcher.h"
#include "scale_stream_state.h"
#include "serial_port_list.h"

namespace quarlon::scale {
namespace {

using namespace std::chrono_literals;
using bridge::CommandResult;
using bridge::Json;
using testing::deLine;
using testing::PtyScale;
using testing::Recorder;

struct ChannelValue {
  std::uint64_t channel;
  Json value;
};

/** The host's real command table with a fresh scale stream state, as the window's bridge calls it. */
struct Host {
  Recorder<ChannelValue> pushed;
  WorkerJobs workers;
  // The push lambda captures this. pushed and workers are declared first, so they exist while the
  // dispatcher is built and outlive it on destruction.
  bridge::Dispatcher dispatcher{commandTable(),
                                bridge::CommandContext{
                                    .pushToChannel =
                                        [this](std::uint64_t channel, Json value) {
                                          pushed.add({channel, std::move(value)});
                                        },
                                    .scaleStreams = std::make_shared<ScaleStreamState>(),
                                },
                                workers};

  CommandResult call(std::string_view name, const Json& args) {
    std::optional<CommandResult> answer;
    dispatcher.dispatch(name, args, [&](CommandResult result) { answer = std::move(result); });
    while (!answer) g_main_context_iteration(nullptr, TRUE);  // asynchronous answers come through the main context
    return *answer;
  }
};

// The onWeight value names channel 7, the channel every pushed frame is checked against.
Json startArgs(const std::string& port, const char* protocol = "kern-de-legacy") {
  return Json{{"port", port},         {"baud", 9600},  {"dataBits", 8},
              {"parity", "none"},     {"stopBits", 1}, {"command", "SIR"},
              {"protocol", protocol}, {"unit", "kg"},  {"onWeight", Json{{"__channel", 7}}}};
}

TEST(ScaleCommands, StartWithoutOnWeightFailsDecodingAndOpensNoPort) {
  PtyScale scale;
  Host host;
  auto args = startArgs(scale.port(), "kern-kcp");  // opening it would send "SIR"
  args.erase("onWeight");
  const auto answer = host.call("start_scale_stream", args);
  ASSERT_FALSE(answer);
  EXPECT_NE(answer.error().find("onWeight"), std::string::npos) << answer.error();
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(scale.received(), "");
  // A valid start still answers 1, so the refused call used up no stream id.
  EXPECT_EQ(host.call("start_scale_stream", startArgs(scale.port())).value(), Json(1)) << "no stream was started";
}

TEST(ScaleCommands, FramesArriveOnTheChannelInOrderAndStopEndsThem) {
  PtyScale scale;
  // Two frames are queued before start: 1.234 kg arrives as 1234 grams and stable, and 1.240 with
  // no unit arrives as 1240 grams and not stable.
  scale.send(deLine("1.234", "kg") + deLine("1.240", ""));
  Host host;
  EXPECT_EQ(host.call("start_scale_stream", startArgs(scale.port())).value(), Json(1));
  ASSERT_TRUE(host.pushed.waitFor(2));
  const auto pushed = host.pushed.values();
  EXPECT_EQ(pushed[0].channel, 7u);
  EXPECT_EQ(pushed[0].value.dump(), R"({"grams":1234,"stable":true})");
  EXPECT_EQ(pushed[1].value.dump(), R"({"grams":1240,"stable":false})");

  EXPECT_EQ(host.call("stop_scale_stream", Json::object()).value(), Json(nullptr));
  scale.send(deLine("2.000", "kg"));
  // After stop, no third value may arrive within 700 ms, and the next start answers 2, so ids keep
  // counting.
  EXPECT_FALSE(host.pushed.waitFor(3, 700ms));
  EXPECT_EQ(host.call("start_scale_stream", startArgs(scale.port())).value(), Json(2));
}

TEST(ScaleCommands, InvalidSettingsFailWithTheirText) {
  Host host;
  const struct {
    const char* key;
    Json value;
    const char* error;
  } cases[] = {
      {"dataBits", 9, "data_bits must be 7 or 8"},
      {"parity", "mark", "parity must be none, even or odd"},
      {"stopBits", 0, "stop_bits must be 1 or 2"},
      {"protocol", "mt-sics", "unsupported scale protocol"},
  };
  for (const auto& [key, value, error] : cases) {
    // The port does not exist, yet the answer is the setting's own text.
    auto args = startArgs("/dev/no-such-scale");
    args[key] = value;
    EXPECT_EQ(host.call("start_scale_stream", args).error(), error);
  }
  // A string id is refused, while a null id answers null.
  EXPECT_FALSE(host.call("stop_scale_stream", Json{{"streamId", "1"}})) << "a wrongly typed id is an argument error";
  EXPECT_EQ(host.call("stop_scale_stream", Json{{"streamId", nullptr}}).value(), Json(nullptr));
}

/** Offers the test's pseudo-terminals as serial ports for the duration of a test. */
struct ExtraPorts {
  // setenv overwrites any earlier value and the destructor unsets it, so the ports never reach a
  // later test; ports are joined with ':'.
  explicit ExtraPorts(const std::string& ports) { ::setenv(EXTRA_SERIAL_PORTS_VARIABLE, ports.c_str(), 1); }
  ~ExtraPorts() { ::unsetenv(EXTRA_SERIAL_PORTS_VARIABLE); }
};

TEST(ScaleCommands, ListAndDetectIncludeTheExtraPorts) {
  PtyScale silent, scale;
  scale.sendContinuously(deLine("1.234", ""));
  ExtraPorts extra(silent.port() + ":" + scale.port());
  Host host;

  const auto ports = host.call("list_serial_ports", Json::object()).value();
  ASSERT_GE(ports.size(), 2u);
  // Extra ports come last, in the order given.
  EXPECT_EQ(ports[ports.size() - 2], (Json{{"name", silent.port()}}));
  EXPECT_EQ(ports.back(), (Json{{"name", scale.port()}}));

  const auto detected = host.call("auto_detect_scale", Json::object()).value();
  // Only the scale that keeps sending is detected; its frames carry no unit, and the answer
  // reports kg with unitDetected false.
  EXPECT_EQ(detected, (Json{{"port", scale.port()},
                            {"baud", 9600},
                            {"protocol", "kern-de-legacy"},
                            {"unit", "kg"},
                            {"unitDetected", false}}));
}

}  // namespace
}  // namespace quarlon::scale
