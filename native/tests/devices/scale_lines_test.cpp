/*
 * Tests the scale line parsers: the fixed 18-byte KERN DE line, free-form KCP lines with status
 * words before the number, and detect_scale_line, which picks the protocol, unit and stability
 * from one line. Weights come out as whole grams, rounded half away from zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "devices/pty_scale.h"
#include "scale_lines.h"

namespace quarlon::scale {
namespace {

using testing::deLine;

// One DE line, the unit assumed when the unit field is blank, and the expected frame or nullopt.
struct DeCase {
  std::string line;
  Unit defaultUnit;
  std::optional<ScaleFrame> expected;
};

TEST(ScaleLines, KernDeLines) {
  const std::string settled = deLine("1.234", "kg");
  // Pins deLine's output to the 18-byte layout the parser expects.
  ASSERT_EQ(settled, "       1.234  kg\r\n");
  // A blank unit takes the default, so 1.234 read as grams rounds to 1, and 0.4995 kg is 499.5 g,
  // which rounds to 500. Units match in any case, and the first byte may be M instead of a space.
  // A minus sign, a wrong length, a comma, extra dots, a plus, an unknown unit or a non-space
  // separator at byte 12 gives nullopt.
  const DeCase cases[] = {
      {settled, Unit::Gram, ScaleFrame{1234, true}},
      {deLine("1.234", ""), Unit::Kilogram, ScaleFrame{1234, false}},  // unit blank while unsettled
      {deLine("1.234", ""), Unit::Gram, ScaleFrame{1, false}},
      {deLine("12.5", "g"), Unit::Kilogram, ScaleFrame{13, true}},  // halves away from zero
      {deLine("0.4995", "kg"), Unit::Gram, ScaleFrame{500, true}},
      {deLine("870", "G"), Unit::Kilogram, ScaleFrame{870, true}},
      {deLine("1.", "KG"), Unit::Gram, ScaleFrame{1000, true}},
      {"M" + settled.substr(1), Unit::Kilogram, ScaleFrame{1234, true}},
      {deLine("0", "g"), Unit::Kilogram, ScaleFrame{0, true}},
      {deLine("1.234", "kg", '-'), Unit::Kilogram, std::nullopt},  // negative
      {settled.substr(1), Unit::Kilogram, std::nullopt},           // 17 bytes
      {" " + settled, Unit::Kilogram, std::nullopt},               // 19 bytes
      {deLine("1,234", "kg"), Unit::Kilogram, std::nullopt},
      {deLine("1.2.3", "kg"), Unit::Kilogram, std::nullopt},
      {deLine(".", "kg"), Unit::Kilogram, std::nullopt},
      {deLine("", "kg"), Unit::Kilogram, std::nullopt},
      {deLine("+1.234", "kg"), Unit::Kilogram, std::nullopt},
      {deLine("1.234", "lb"), Unit::Kilogram, std::nullopt},
      {"X" + settled.substr(1), Unit::Kilogram, std::nullopt},
      {settled.substr(0, 12) + "X" + settled.substr(13), Unit::Kilogram, std::nullopt},  // byte 12
      {settled.substr(0, 16) + "\n\n", Unit::Kilogram, std::nullopt},
  };
  for (const auto& [line, defaultUnit, expected] : cases) {
    EXPECT_EQ(parse_de_legacy_line(line, defaultUnit), expected) << '"' << line << '"';
  }
}

// The first number and its unit are read; kg is scaled to grams. -0.000 counts as zero, but any
// other negative value, an exponent, a comma or a unit other than g or kg is rejected. A number
// too large for the type clamps to the int64 maximum.
TEST(ScaleLines, KcpLines) {
  const struct {
    const char* line;
    std::optional<std::int64_t> grams;
  } cases[] = {
      {"S S     12.5 g", 13},
      {"S S      0.870 kg", 870},
      {"S S      0.870 kg\r\n", 870},
      {"S D   1.234 KG", 1234},
      {"12.5g", 13},
      {"  +2 g", 2},
      {".5 kg", 500},
      {"S S     -0.000 kg", 0},
      {"S S 99999999999999999999 kg", std::numeric_limits<std::int64_t>::max()},
      {"S S      1.5 lb", std::nullopt},
      {"S S      1.5 mg", std::nullopt},
      {"S S g", std::nullopt},
      {"S S      -0.010 kg", std::nullopt},
      {"S S      1e3 g", std::nullopt},
      {"S S      1,5 kg", std::nullopt},
      {"kg", std::nullopt},
      {"  \r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [line, grams] : cases) EXPECT_EQ(parse_kcp_line(line), grams) << '"' << line << '"';
}

// A D status word before the number, in either case and joined or separate, marks the line
// unstable; a line without status words counts as stable.
TEST(ScaleLines, KcpStabilityComesFromTheStatusWordsBeforeTheNumber) {
  const struct {
    const char* line;
    bool stable;
  } cases[] = {
      {"S S      1.234 kg", true}, {"1.234 kg", true},      {"S D      1.234 kg", false}, {"SD 1.234 kg", false},
      {"sd 1.234 kg", false},      {"s d 1.234 kg", false}, {"S S 1.234 kg D", true},  // after the number: not a status
                                                                                       // word
  };
  for (const auto& [line, stable] : cases) EXPECT_EQ(kcp_line_is_stable(line), stable) << line;
}

TEST(ScaleLines, DetectionFromOneLine) {
  const LineProtocol deKg{Protocol::KernDeLegacy, Unit::Kilogram, true};
  // An 18-byte line that starts with X fails the DE check and is read as KCP.
  const std::string notDe = "X" + deLine("12.5", "g").substr(1);
  const struct {
    std::string line;
    std::optional<LineProtocol> expected;
  } cases[] = {
      {deLine("1.234", "kg"), deKg},
      {deLine("870", "g"), LineProtocol{Protocol::KernDeLegacy, Unit::Gram, true}},
      {deLine("1.234", ""), LineProtocol{Protocol::KernDeLegacy, Unit::Kilogram, false}},
      {"S S      0.870 kg\r\n", LineProtocol{Protocol::KernKcp, Unit::Kilogram, true}},
      {"S D     12.5 g\r\n", LineProtocol{Protocol::KernKcp, Unit::Gram, true}},
      {notDe, LineProtocol{Protocol::KernKcp, Unit::Gram, true}},  // DE-sized but no DE line
      // An 18-byte line with an unknown unit field stops detection, although KCP would read "1 g".
      {"       1.234 1 g\r\n", std::nullopt},
      {deLine("1.234", "lb"), std::nullopt},
      {deLine("1.234", "kg", '-'), deKg},  // below zero, and still no KCP scale
      {"hello world\r\n", std::nullopt},
      {"\r\n", std::nullopt},
  };
  // KCP alone would accept this line, so the nullopt below comes from detection stopping at the
  // unknown DE unit field.
  ASSERT_TRUE(parse_kcp_line("       1.234 1 g\r\n"));
  for (const auto& [line, expected] : cases) EXPECT_EQ(detect_scale_line(line), expected) << '"' << line << '"';
}

}  // namespace
}  // namespace quarlon::scale
