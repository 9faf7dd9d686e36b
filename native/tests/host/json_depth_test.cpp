/*
 * Checks jsonNestingWithin on a table of texts and depth limits: arrays and objects count as
 * levels, and brackets inside strings do not.
 */
#include "json_depth.h"

#include <gtest/gtest.h>

#include <string>

namespace quarlon {
namespace {

struct DepthCase {
  std::string text;
  std::size_t maxDepth;
  bool within;
};

TEST(JsonNesting, CountsArraysAndObjectsButNotBracketsInStrings) {
  // One million nested arrays, far over the limit of 64, must come back as too deep.
  const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
  const DepthCase cases[] = {
      {R"({"kind":"invoke","args":{"a":[1,2]}})", 3, true},
      {R"({"kind":"invoke","args":{"a":[1,2]}})", 2, false},
      {R"({"text":"[[[[{{{{"})", 1, true},
      {R"({"text":"\"[[[[","b":1})", 1, true},
      {R"([[],[],[]])", 2, true},
      {"42", 0, true},
      {deep, 64, false},
  };
  // A scalar such as 42 has depth 0. An escaped quote does not end a string, so its brackets still
  // do not count.
  for (const auto& c : cases) {
    EXPECT_EQ(jsonNestingWithin(c.text, c.maxDepth), c.within) << c.text.substr(0, 40) << " max " << c.maxDepth;
  }
}

}  // namespace
}  // namespace quarlon
