#pragma once
// Test keys and signatures made with the minisign tool in a temporary folder, and
// packages made from a copy of the built executable with another version stamped in.
#include <filesystem>
#include <string>
#include <string_view>

namespace quarlon::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, std::string_view bytes);

/** A minisign key pair without password; the public key file's text is `publicKeyText`. */
struct TestKey {
  std::filesystem::path secretKey;
  std::string publicKeyText;
};
TestKey makeKey(const std::filesystem::path& folder, const std::string& name);

/**
 * The .minisig text for `bytes` with `trustedComment` (minisign's own when empty);
 * `legacy` signs the file itself instead of its hash.
 */
std::string sign(const TestKey& key, std::string_view bytes, bool legacy = false,
                 const std::string& trustedComment = "");

/** `executable` with `version` stamped over the version it carries. */
std::string withVersion(std::string executable, std::string_view version);

/** Standard output of a command line run through the shell. */
std::string commandOutput(const std::string& commandLine);

}  // namespace quarlon::test
