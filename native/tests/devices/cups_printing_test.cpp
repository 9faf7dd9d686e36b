/*
 * Checks how printerStateWord folds a numeric state and a reason list into one upper-case word.
 */
#include "cups_printing.h"

#include <gtest/gtest.h>

namespace quarlon::devices {
namespace {

TEST(PrinterState, OneUpperCaseWordFromStateAndReasons) {
  // Any offline reason wins over the state, even with "paused" or a warning beside it; other
  // reasons leave the state's word, and an empty or unmapped state gives UNKNOWN.
  const struct {
    const char* state;
    const char* reasons;
    const char* word;
  } cases[] = {
      {"3", "none", "READY"},
      {"4", "", "PRINTING"},
      {"5", "paused", "PAUSED"},
      {"3", "offline-report", "OFFLINE"},
      {"5", "paused,offline-report", "OFFLINE"},
      {"4", "media-empty-warning,offline", "OFFLINE"},
      {"3", "connecting-to-device", "READY"},
      {"", "", "UNKNOWN"},
      {"7", "none", "UNKNOWN"},
  };
  for (const auto& [state, reasons, word] : cases) {
    EXPECT_EQ(printerStateWord(state, reasons), word) << state << " " << reasons;
  }
}

}  // namespace
}  // namespace quarlon::devices
