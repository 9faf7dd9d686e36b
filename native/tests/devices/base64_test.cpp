/*
 * Checks decodeBase64 and encodeBase64 against tables: what decodes, the exact German error for
 * what does not, and the round trip of byte values.
 */
#include "base64.h"

#include <gtest/gtest.h>

namespace quarlon::devices {
namespace {

TEST(Base64, DecodesPaddedStandardBase64IgnoringSurroundingWhiteSpace) {
  const struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"QQ==", "A"},
      {"QUI=", "AB"},
      {"QUJD", "ABC"},
      {"  QUJD\n", "ABC"},
      {"\tQUJDRA==\r\n", "ABCD"},
      {"+/8A", std::string("\xfb\xff\x00", 3)},
  };
  for (const auto& [text, bytes] : cases) {
    const auto decoded = decodeBase64(text);
    ASSERT_TRUE(decoded) << text << ": " << decoded.error();
    EXPECT_EQ(*decoded, bytes) << text;
  }
}

// Length is checked before characters and positions count from zero: "QU JD" fails on length 5
// because only surrounding white space is dropped, while "QUJD====" has a valid length but padding
// at position 4 after a full group.
TEST(Base64, RejectsWhatIsNotPaddedStandardBase64) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"QUJ", "Länge 3 ist kein Vielfaches von 4"},
      {"QQ", "Länge 2 ist kein Vielfaches von 4"},
      {"QU=D", "ungültiges Zeichen an Position 2"},
      {"Q===", "ungültiges Zeichen an Position 1"},
      {"QUJD====", "ungültiges Zeichen an Position 4"},
      {"QU JD", "Länge 5 ist kein Vielfaches von 4"},
      {"QU\nJ", "ungültiges Zeichen an Position 2"},
      {"QUJ-", "ungültiges Zeichen an Position 3"},  // URL-safe alphabet
      {"QUJ_", "ungültiges Zeichen an Position 3"},
  };
  for (const auto& [text, error] : cases) {
    const auto decoded = decodeBase64(text);
    ASSERT_FALSE(decoded) << text;
    EXPECT_EQ(decoded.error(), error) << text;
  }
}

TEST(Base64, EveryByteValueSurvivesTheRoundTrip) {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  // Lengths 1, 2 and 3 give encodings with two, one and no padding characters; 256 covers every
  // byte value.
  for (std::size_t length : {0u, 1u, 2u, 3u, 255u, 256u}) {
    const auto prefix = bytes.substr(0, length);
    EXPECT_EQ(decodeBase64(encodeBase64(prefix)).value(), prefix) << length;
  }
}

}  // namespace
}  // namespace quarlon::devices
