#pragma once
// Small file helpers shared by the device tests.
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

namespace quarlon::devices {

inline std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

/** A committed fixture file under native/tests/fixtures. */
inline std::string fixture(const std::string& relativePath) {
  return readBytes(std::filesystem::path(QUARLON_TEST_FIXTURES) / relativePath);
}

/** The first page box `name` ("MediaBox", "CropBox") written in an uncompressed page dictionary. */
inline std::optional<std::array<double, 4>> pdfBox(const std::string& pdf, const std::string& name) {
  const std::regex pattern("/" + name + R"(\s*\[\s*([-0-9.]+)\s+([-0-9.]+)\s+([-0-9.]+)\s+([-0-9.]+)\s*\])");
  std::smatch match;
  if (!std::regex_search(pdf, match, pattern)) return std::nullopt;
  return std::array{std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4])};
}

}  // namespace quarlon::devices
