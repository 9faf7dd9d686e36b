/*
 * Tests the scale stream end to end: a request is validated into stream settings, runStream reads
 * a pseudo-terminal scale on its own thread and hands each parsed frame to a callback, and
 * ScaleStreamState numbers streams and starts, stops and shuts them down. PtyScale plays the
 * device. Bytes it sends reach the port the reader opens, and received() returns what the reader
 * wrote back. Recorders gather frames from reader threads so the test thread can wait for a count.
 * Each recorder must outlive the reader that fills it. A last test checks that scale detection
 * puts back a port's line settings.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "devices/pty_scale.h"
#include "scale_detect.h"
#include "scale_stream.h"
#include "scale_stream_state.h"

namespace quarlon::scale {
namespace {

using namespace std::chrono_literals;
using testing::deLine;
using testing::PtyScale;
using testing::Recorder;

// Builds a request the validator accepts (9600 baud, 8 data bits, no parity, 1 stop bit, no
// command, kilogram), so each test changes only the field it is about.
StreamRequest requestFor(const std::string& port, const char* protocol = "kern-de-legacy") {
  return StreamRequest{.port = port,
                       .baud = 9600,
                       .dataBits = 8,
                       .parity = "none",
                       .stopBits = 1,
                       .command = "",
                       .protocol = protocol,
                       .unit = "kg"};
}

StreamSettings settingsFor(const std::string& port, const char* protocol = "kern-de-legacy") {
  // The result is dereferenced unchecked, so only ports and protocols that pass validation belong
  // here; validation does not check that the port exists, as the tests with /dev/no-such-scale
  // show.
  return *streamSettingsFrom(requestFor(port, protocol));
}

/** runStream on a thread of its own, as the stream state runs it. */
struct RunningReader {
  // The thread starts in the constructor body, after settings, stop and frames are built, because
  // the lambda reaches all three through this.
  explicit RunningReader(StreamSettings settings) : settings(std::move(settings)) {
    done = std::async(std::launch::async, [this] {
      // runStream returns once stop is set or the stream ends by itself; frames are added on the
      // reader's thread.
      runStream(this->settings, stop, [this](const ScaleFrame& frame) { frames.add(frame); });
    });
  }
  ~RunningReader() {
    // Stopping and waiting here keeps the reader thread from touching this object after it is
    // gone; if the reader already ended, the wait returns at once.
    stop = true;
    done.wait();
  }
  /** Whether the reader ended by itself within a few seconds. */
  bool ends() { return done.wait_for(5s) == std::future_status::ready; }

  StreamSettings settings;
  // Written by the test thread while the reader thread reads it, hence atomic.
  std::atomic<bool> stop{false};
  Recorder<ScaleFrame> frames;
  std::future<void> done;
};

// Each fault sets two bad fields and expects the error of the first, which fixes the order: data
// bits, parity, stop bits, protocol. "None" and "KERN-KCP" fail, so parity and protocol are
// matched case-sensitively.
TEST(StreamSettings, ValidatedInOrderAndNormalised) {
  const struct {
    std::function<void(StreamRequest&)> change;
    const char* error;
  } faults[] = {
      {[](StreamRequest& r) { r.dataBits = 9, r.parity = "mark"; }, "data_bits must be 7 or 8"},
      {[](StreamRequest& r) { r.parity = "None", r.stopBits = 0; }, "parity must be none, even or odd"},
      {[](StreamRequest& r) { r.stopBits = 3, r.protocol = "x"; }, "stop_bits must be 1 or 2"},
      {[](StreamRequest& r) { r.protocol = "KERN-KCP"; }, "unsupported scale protocol"},
  };
  for (const auto& [change, error] : faults) {
    auto request = requestFor("/dev/ttyUSB0");
    change(request);
    // The request is rebuilt each round so one fault's change cannot leak into the next.
    EXPECT_EQ(streamSettingsFrom(request).error(), error);
  }

  // Every field differs from requestFor: the command "  sir\t" is trimmed and upper-cased to
  // "SIR", and "G" becomes grams, so the unit ignores case while the protocol does not.
  StreamRequest request{.port = "/dev/ttyUSB0",
                        .baud = 2400,
                        .dataBits = 7,
                        .parity = "odd",
                        .stopBits = 2,
                        .command = "  sir\t",
                        .protocol = "kern-kcp",
                        .unit = "G"};
  const auto settings = streamSettingsFrom(request);
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->command, "SIR");
  EXPECT_EQ(settings->unit, Unit::Gram);
  EXPECT_EQ(settings->protocol, Protocol::KernKcp);
  EXPECT_EQ(settings->line.parity, Parity::Odd);
  EXPECT_EQ(settings->line.readTimeout, 500ms);
  // Anything but g in either case, including "gram", a padded " g" and the empty string, falls
  // back to kilogram instead of failing.
  for (const char* unit : {"kg", "gram", " g", ""}) {
    request.unit = unit;
    EXPECT_EQ(streamSettingsFrom(request)->unit, Unit::Kilogram) << '"' << unit << '"';
  }
}

TEST(ScaleStream, DeliversEveryLineInOrderWithStability) {
  PtyScale scale;
  // Waiting in the port before it is opened, so the first read brings several lines at once.
  scale.send(deLine("1.000", "kg") + deLine("1.234", "") + "noise\r\n" + deLine("2.5", "g") + deLine("1", "kg", '-'));
  RunningReader reader(settingsFor(scale.port()));
  ASSERT_TRUE(reader.frames.waitFor(3));
  // A line split across two reads.
  const std::string split = deLine("0.870", "kg");
  // Seven bytes first and the rest 100 ms later, so the reader must keep the partial line until
  // its end arrives.
  scale.send(split.substr(0, 7));
  std::this_thread::sleep_for(100ms);
  scale.send(split.substr(7));
  ASSERT_TRUE(reader.frames.waitFor(4));
  // Frames hold whole grams and a stability flag: 1.000 kg is 1000, and 2.5 g rounds to 3.
  EXPECT_EQ(reader.frames.values(), (std::vector<ScaleFrame>{{1000, true}, {1234, false}, {3, true}, {870, true}}));
  EXPECT_EQ(scale.received(), "") << "a DE scale is never asked for anything";
}

TEST(ScaleStream, AsksAKcpScaleOnceAndReadsItsStatusWords) {
  PtyScale scale;
  // The request's command is empty, yet a KCP stream still writes SIR followed by CR LF, once.
  RunningReader reader(settingsFor(scale.port(), "kern-kcp"));
  // "S D" gives an unstable frame, "S S" a stable one, and "ES" none; 12.5 g rounds to 13.
  scale.send("S D      0.500 kg\r\nS S      0.870 kg\r\nES\r\nS S     12.5 g\r\n");
  ASSERT_TRUE(reader.frames.waitFor(3));
  EXPECT_EQ(reader.frames.values(), (std::vector<ScaleFrame>{{500, false}, {870, true}, {13, true}}));
  EXPECT_EQ(scale.received(), "SIR\r\n");
}

TEST(ScaleStream, AnUnpluggedScaleEndsTheStream) {
  PtyScale scale;
  // The scale keeps sending, so only unplugging can end this stream.
  scale.sendContinuously(deLine("1.234", "kg"));
  RunningReader reader(settingsFor(scale.port()));
  ASSERT_TRUE(reader.frames.waitFor(2));
  scale.unplug();
  EXPECT_TRUE(reader.ends());
}

// A missing port is retried for about two seconds, then the reader returns without having
// delivered any frame.
TEST(ScaleStream, APortThatCannotBeOpenedEndsTheStreamAfterTwoSecondsWithoutFrames) {
  const auto started = std::chrono::steady_clock::now();
  RunningReader reader(settingsFor("/dev/no-such-scale"));
  ASSERT_TRUE(reader.ends());
  EXPECT_GE(std::chrono::steady_clock::now() - started, 2s) << "it keeps trying for two seconds";
  EXPECT_EQ(reader.frames.size(), 0u);
}

TEST(ScaleStream, APortThatAppearsWithinTwoSecondsIsUsed) {
  PtyScale scale;
  scale.sendContinuously(deLine("1.234", "kg"));
  // The process id keeps parallel runs apart, and the remove clears a link an earlier run may have
  // left.
  const auto late = std::filesystem::temp_directory_path() / ("late-scale-" + std::to_string(::getpid()));
  std::filesystem::remove(late);
  RunningReader reader(settingsFor(late.string()));
  std::this_thread::sleep_for(500ms);
  std::filesystem::create_symlink(scale.port(), late);  // the adapter shows up
  // The link appears 500 ms in, inside the two-second retry window.
  EXPECT_TRUE(reader.frames.waitFor(1));
  std::filesystem::remove(late);
}

// The stream state ------------------------------------------------------------

/** A stream state whose streams each record into their own recorder. */
struct Streams {
  std::vector<std::unique_ptr<Recorder<ScaleFrame>>> recorders;  // outlive the readers that fill them
  ScaleStreamState state;

  // The recorder is created before start so the callback's pointer is valid from the first frame;
  // unique_ptr keeps its address fixed when the vector grows. A failed start fails the test and
  // returns 0.
  std::uint64_t start(const std::string& port) {
    recorders.push_back(std::make_unique<Recorder<ScaleFrame>>());
    auto* frames = recorders.back().get();
    const auto id = state.start(settingsFor(port), [frames](const ScaleFrame& frame) { frames->add(frame); });
    EXPECT_TRUE(id) << id.error();
    return id.value_or(0);
  }
  // Indexed by start order; at() throws on an index never started.
  Recorder<ScaleFrame>& frames(std::size_t stream) { return *recorders.at(stream); }
};

/** Whether `frames` stays at its count while the scale keeps sending. */
bool staysQuiet(Recorder<ScaleFrame>& frames) {
  // With the scale sending continuously, 700 ms without one new frame counts as a stopped stream.
  const auto before = frames.size();
  return !frames.waitFor(before + 1, 700ms);
}

// Ids start at 1 and count up, and a second start ends the first stream before its own begins.
TEST(ScaleStreamState, ANewStartEndsTheRunningStreamFirstAndIdsCountUp) {
  PtyScale scale;
  scale.sendContinuously(deLine("1.234", "kg"));
  Streams streams;
  EXPECT_EQ(streams.start(scale.port()), 1u);
  ASSERT_TRUE(streams.frames(0).waitFor(1));
  EXPECT_EQ(streams.start(scale.port()), 2u);
  const auto firstFrames = streams.frames(0).size();  // its reader has ended: no frame after this
  ASSERT_TRUE(streams.frames(1).waitFor(2));
  // The first recorder is still at its count after the second stream has delivered two frames.
  EXPECT_EQ(streams.frames(0).size(), firstFrames);
}

TEST(ScaleStreamState, StopWithAnOutdatedIdLeavesTheStreamAndWithoutIdEndsIt) {
  PtyScale scale;
  scale.sendContinuously(deLine("1.234", "kg"));
  Streams streams;
  // Stopping with nothing running is a no-op and does not affect a later start.
  streams.state.stop(std::nullopt);  // nothing runs: nothing happens
  streams.start(scale.port());
  const auto current = streams.start(scale.port());
  // current - 1 is the first stream's id, already replaced by the second start, so this stop must
  // be ignored.
  streams.state.stop(current - 1);
  EXPECT_FALSE(staysQuiet(streams.frames(1))) << "a late stop must not end the newer stream";
  streams.state.stop(std::nullopt);
  EXPECT_TRUE(staysQuiet(streams.frames(1)));
}

TEST(ScaleStreamState, StopWithTheRunningIdEndsItAndIdsAreNotReused) {
  PtyScale scale;
  scale.sendContinuously(deLine("1.234", "kg"));
  Streams streams;
  const auto id = streams.start(scale.port());
  ASSERT_TRUE(streams.frames(0).waitFor(1));
  streams.state.stop(id);
  EXPECT_TRUE(staysQuiet(streams.frames(0)));
  // The id counter keeps going after a stop, so the next start gets id + 1 even with no stream
  // running.
  EXPECT_EQ(streams.start(scale.port()), id + 1);
}

TEST(ScaleStreamState, AStreamThatEndedByItselfIsReplacedOrStoppedQuietly) {
  PtyScale scale;
  Streams streams;
  streams.start("/dev/no-such-scale");
  std::this_thread::sleep_for(2500ms);  // its reader has given up
  // Stopping a stream whose reader already gave up passes quietly.
  streams.state.stop(std::nullopt);
  scale.sendContinuously(deLine("0.870", "kg"));
  // The stream that ended by itself still used up id 1.
  EXPECT_EQ(streams.start(scale.port()), 2u);
  EXPECT_TRUE(streams.frames(1).waitFor(1));
}

TEST(ScaleStreamState, AfterShutdownNoStreamStarts) {
  PtyScale scale;
  scale.sendContinuously(deLine("1.234", "kg"));
  Streams streams;
  streams.start(scale.port());
  ASSERT_TRUE(streams.frames(0).waitFor(1));
  streams.state.shutdown();
  EXPECT_TRUE(staysQuiet(streams.frames(0)));
  // After shutdown, start returns an error instead of an id.
  EXPECT_FALSE(streams.state.start(settingsFor(scale.port()), [](const ScaleFrame&) {}));
}

TEST(ScaleStreamState, TwoQuickStartsLeaveExactlyTheLaterStreamRunning) {
  PtyScale scale;
  scale.sendContinuously(deLine("1.234", "kg"));
  std::vector<std::unique_ptr<Recorder<ScaleFrame>>> recorders;  // outlive the readers that fill them
  ScaleStreamState state;
  for (int round = 0; round < 4; ++round) {
    auto& first = *recorders.emplace_back(std::make_unique<Recorder<ScaleFrame>>());
    auto& second = *recorders.emplace_back(std::make_unique<Recorder<ScaleFrame>>());
    std::expected<std::uint64_t, std::string> firstId, secondId;
    {
      std::jthread a([&] { firstId = state.start(settingsFor(scale.port()), [&](auto& f) { first.add(f); }); });
      std::jthread b([&] { secondId = state.start(settingsFor(scale.port()), [&](auto& f) { second.add(f); }); });
    }
    ASSERT_TRUE(firstId && secondId);
    // Ids count up, so the larger id belongs to the start that came later; only its stream may
    // keep delivering.
    auto& later = *firstId > *secondId ? first : second;
    auto& earlier = *firstId > *secondId ? second : first;
    EXPECT_TRUE(later.waitFor(2)) << "round " << round << ": the later stream runs";
    EXPECT_TRUE(staysQuiet(earlier)) << "round " << round << ": the earlier stream has ended";
    // Stopped between rounds so every round begins with nothing running.
    state.stop(std::nullopt);
  }
}

// Detection opens every listed port at several speeds: a port that is no scale keeps
// the line settings it had.
TEST(SerialPort, ClosingRestoresTheLineSettingsItFound) {
  PtyScale other;
  // The test holds this descriptor across detection, so the settings read afterwards are those
  // detection left on the port.
  const int fd = ::open(other.port().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  termios before{};
  ASSERT_EQ(::tcgetattr(fd, &before), 0);
  // Seven data bits, parity on and 4800 baud give a setup that differs from requestFor's line, so
  // leftovers from detection would show.
  before.c_cflag = (before.c_cflag & ~CSIZE) | CS7 | PARENB;
  ::cfsetispeed(&before, B4800);
  ::cfsetospeed(&before, B4800);
  ASSERT_EQ(::tcsetattr(fd, TCSANOW, &before), 0);
  // Read back so the comparison uses what the driver actually kept, not what was requested.
  ASSERT_EQ(::tcgetattr(fd, &before), 0);

  const auto detected = detectScale({other.port()});
  // A port with no scale on it still makes a successful detection run, not an error.
  ASSERT_TRUE(detected) << detected.error();
  termios after{};
  ASSERT_EQ(::tcgetattr(fd, &after), 0);
  ::close(fd);
  EXPECT_EQ(::cfgetispeed(&after), B4800);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

}  // namespace
}  // namespace quarlon::scale
