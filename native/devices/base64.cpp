/*
 * Decodes strict Base64 through a compile-time table that maps each byte to its 6-bit value,
 * INVALID or PADDING, and encodes through GLib. Decoding packs four 6-bit values into a 24-bit
 * group, emits three bytes per group and finally drops one byte per trailing '='.
 */
#include "base64.h"

#include <glib.h>

#include <array>

#include "ascii_text.h"

namespace quarlon::devices {

namespace {

constexpr int INVALID = -1;
constexpr int PADDING = -2;

// Bytes outside the 64-letter alphabet and '=' stay INVALID, so any other character, including
// inner white space, fails decoding.
constexpr std::array<int, 256> makeDecodeTable() {
  std::array<int, 256> table{};
  table.fill(INVALID);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = int(i);
  table['='] = PADDING;
  return table;
}

constexpr auto DECODE_TABLE = makeDecodeTable();

}  // namespace

std::expected<std::string, std::string> decodeBase64(std::string_view text) {
  const std::string_view input = scale::trimAscii(text);
  if (input.size() % 4 != 0) {
    return std::unexpected("Länge " + std::to_string(input.size()) + " ist kein Vielfaches von 4");
  }
  std::size_t padding = 0;
  // The length is a nonzero multiple of four here, so index size-2 exists; at most the last two
  // characters count as padding.
  if (!input.empty() && input.back() == '=') padding = input[input.size() - 2] == '=' ? 2 : 1;

  std::string bytes;
  bytes.reserve(input.size() / 4 * 3);
  std::uint32_t group = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    int value = DECODE_TABLE[static_cast<unsigned char>(input[i])];
    // A '=' before the padding region keeps its negative PADDING value and is rejected below, as
    // is any INVALID byte.
    const bool inPadding = i >= input.size() - padding;
    if (value == PADDING && inPadding) value = 0;
    if (value < 0) {
      return std::unexpected("ungültiges Zeichen an Position " + std::to_string(i));
    }
    group = (group << 6) | std::uint32_t(value);
    if (i % 4 == 3) {
      bytes.push_back(char(group >> 16));
      bytes.push_back(char(group >> 8 & 0xff));
      bytes.push_back(char(group & 0xff));
      group = 0;
    }
  }
  // Padding characters were decoded as zero bits; for example, 8 characters ending in '==' give 6
  // bytes, minus 2, so 4.
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string encodeBase64(std::string_view bytes) {
  g_autofree gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  return encoded;
}

}  // namespace quarlon::devices
