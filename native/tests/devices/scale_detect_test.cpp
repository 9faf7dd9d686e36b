/*
 * Tests detectScale over pseudo-terminal scales. It must pick the one port that sends a scale
 * line, report that port's baud and the protocol it heard, and write nothing to any port. For
 * silent, noisy, missing or no ports it must give an empty result rather than an error.
 */
#include <gtest/gtest.h>

#include "devices/pty_scale.h"
#include "scale_detect.h"

namespace quarlon::scale {
namespace {

using testing::deLine;
using testing::PtyScale;

/** Never a scale line: text without a weight, and a line that reads as KCP but is not valid text. */
const std::string GARBAGE = "hello world\r\n\xff\xfe 12.5 g\r\n\x01\x02\x03";

TEST(ScaleDetection, FindsTheOnePortWithAScaleAndWritesToNone) {
  PtyScale silent, garbage, scale;
  garbage.sendContinuously(GARBAGE);
  scale.sendContinuously(deLine("0.870", "g"));

  const auto detected = detectScale({silent.port(), garbage.port(), scale.port()});

  ASSERT_TRUE(detected) << detected.error();
  ASSERT_TRUE(*detected);
  EXPECT_EQ((*detected)->port, scale.port());
  EXPECT_EQ((*detected)->baud, 9600u);
  EXPECT_EQ((*detected)->heard, (LineProtocol{Protocol::KernDeLegacy, Unit::Gram, true}));
  // An empty received() on every port shows that detection only listens.
  for (auto* port : {&silent, &garbage, &scale}) EXPECT_EQ(port->received(), "") << "detection is passive";
}

TEST(ScaleDetection, HearsAKcpScale) {
  PtyScale scale;
  scale.sendContinuously("S S      0.870 kg\r\n");
  const auto detected = detectScale({scale.port()});
  ASSERT_TRUE(detected && *detected);
  EXPECT_EQ((*detected)->heard, (LineProtocol{Protocol::KernKcp, Unit::Kilogram, true}));
}

TEST(ScaleDetection, NoScaleOnSilentNoisyOrAbsentPortsGivesNone) {
  PtyScale silent, garbage;
  garbage.sendContinuously(GARBAGE);
  // A device path that does not exist does not make detection fail; it only means no scale is
  // found there.
  const auto detected = detectScale({silent.port(), garbage.port(), "/dev/no-such-scale"});
  ASSERT_TRUE(detected) << detected.error();
  EXPECT_FALSE(*detected);
}

TEST(ScaleDetection, NoPortsGiveNone) {
  const auto detected = detectScale({});
  ASSERT_TRUE(detected);
  EXPECT_FALSE(*detected);
}

}  // namespace
}  // namespace quarlon::scale
