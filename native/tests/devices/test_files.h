#pragma once
// Small file helpers shared by the device tests.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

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

/**
 * A valid one-page PDF whose content is `lines` strokes: Ghostscript needs minutes for
 * a few hundred thousand of them, as for a hostile or broken label.
 */
inline std::string slowPdf(std::size_t lines = 300'000) {
  std::string content;
  for (std::size_t i = 0; i < lines; ++i) content += "0 0 m 100 100 l S\n";
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::string offsets;
  for (std::size_t i = 0; i < std::size(objects); ++i) {
    char offset[32];
    std::snprintf(offset, sizeof offset, "%010zu 00000 n \n", pdf.size());
    offsets += offset;
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 5\n0000000000 65535 f \n" + offsets + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

/** Pids of the running processes called `name` (as /proc shows it), of parent `parent` unless it is 0. */
inline std::vector<int> processesNamed(const std::string& name, int parent = 0) {
  std::vector<int> pids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const auto pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = readBytes(entry.path() / "stat");
    const auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || stat.substr(open + 1, close - open - 1) != name) {
      continue;
    }
    char state = 0;
    int parentPid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parentPid) != 2 || state == 'Z') continue;
    if (parent == 0 || parentPid == parent) pids.push_back(std::stoi(pid));
  }
  return pids;
}

/** The first page box `name` ("MediaBox", "CropBox") written in an uncompressed page dictionary. */
inline std::optional<std::array<double, 4>> pdfBox(const std::string& pdf, const std::string& name) {
  const std::regex pattern("/" + name + R"(\s*\[\s*([-0-9.]+)\s+([-0-9.]+)\s+([-0-9.]+)\s+([-0-9.]+)\s*\])");
  std::smatch match;
  if (!std::regex_search(pdf, match, pattern)) return std::nullopt;
  return std::array{std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4])};
}

}  // namespace quarlon::devices
