#include "update/update_fixtures.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace quarlon::test {

namespace {

constexpr std::string_view MARKER = "\x7fquarlon-version:";
constexpr std::size_t SLOT_LENGTH = 48 - MARKER.size();

void runOrThrow(const std::string& commandLine) {
  if (std::system(commandLine.c_str()) != 0) throw std::runtime_error("command failed: " + commandLine);
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quarlon-update-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TestKey makeKey(const std::filesystem::path& folder, const std::string& name) {
  const auto publicKey = folder / (name + ".pub");
  const auto secretKey = folder / (name + ".key");
  runOrThrow("minisign -G -W -p '" + publicKey.string() + "' -s '" + secretKey.string() + "' >/dev/null");
  return TestKey{secretKey, readFile(publicKey)};
}

std::string sign(const TestKey& key, std::string_view bytes, bool legacy, const std::string& trustedComment) {
  const auto file = key.secretKey.parent_path() / "to-sign";
  writeFile(file, bytes);
  const std::string comment = trustedComment.empty() ? "" : "-t '" + trustedComment + "' ";
  runOrThrow(std::string("minisign -S ") + (legacy ? "-l " : "") + comment + "-s '" + key.secretKey.string() +
             "' -m '" + file.string() + "' >/dev/null");
  auto signature = readFile(file.string() + ".minisig");
  std::filesystem::remove(file.string() + ".minisig");
  std::filesystem::remove(file);
  return signature;
}

std::string withVersion(std::string executable, std::string_view version) {
  const std::size_t at = executable.find(MARKER);
  if (at == std::string::npos || version.size() >= SLOT_LENGTH) throw std::runtime_error("no version stamp");
  std::string slot(version);
  slot.resize(SLOT_LENGTH, '\0');
  executable.replace(at + MARKER.size(), SLOT_LENGTH, slot);
  return executable;
}

std::string commandOutput(const std::string& commandLine) {
  std::string output;
  FILE* pipe = popen(commandLine.c_str(), "r");
  if (!pipe) return output;
  std::array<char, 256> buffer{};
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

}  // namespace quarlon::test
