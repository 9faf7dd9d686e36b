// The updater from check to installed file, with the built executable as the installed
// program and packages made from it; the release host is an in-memory table of URLs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <elf.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "executable_install.h"
#include "package_check.h"
#include "update/update_fixtures.h"
#include "updater.h"
#include "version_stamp.h"

namespace quarlon::update {
namespace {

namespace fs = std::filesystem;
constexpr const char* MANIFEST_URL = "https://releases.test/latest.json";
constexpr const char* PACKAGE_URL = "https://releases.test/quarlon_wms";

class UpdaterTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  test::TestKey maker = test::makeKey(folder.path(), "maker");
  test::TestKey other = test::makeKey(folder.path(), "other");
  const std::string built = test::readFile(QUARLON_EXECUTABLE);
  const std::string runningVersion = *stampedVersion(built);
  fs::path installed = folder.path() / "quarlon_wms";
  std::map<std::string, std::string> host;  // URL -> body

  void SetUp() override {
    fs::copy_file(QUARLON_EXECUTABLE, installed);
    fs::permissions(installed, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  }

  void publish(const std::string& version, const std::string& package, const std::string& signature) {
    host[MANIFEST_URL] = nlohmann::json{
        {"version", version},
        {"date", "2025-03-01"},
        {"notes", "Neu: Journal"},
        {"url", PACKAGE_URL},
        {"signature",
         signature}}.dump();
    host[PACKAGE_URL] = package;
  }

  /** As the release tooling signs: the trusted comment names the version. */
  std::string signFor(const test::TestKey& key, const std::string& package, const std::string& version) {
    return test::sign(key, package, false, "file:quarlon_wms version:" + version);
  }

  Updater updater() {
    return Updater(UpdaterConfig{
        .manifestUrl = MANIFEST_URL,
        .publicKey = *parsePublicKey(maker.publicKeyText),
        .runningVersion = runningVersion,
        .executable = installed,
        .fetchManifest = [this](const std::string& url) -> std::expected<std::string, std::string> {
          const auto it = host.find(url);
          if (it == host.end()) return std::unexpected("404");
          return it->second;
        },
        .fetchPackage = [this](const std::string& url, int descriptor,
                               const DownloadEvents& onEvent) -> std::expected<void, std::string> {
          const auto it = host.find(url);
          if (it == host.end()) return std::unexpected("404");
          if (onEvent) onEvent(DownloadStarted{it->second.size()});
          if (write(descriptor, it->second.data(), it->second.size()) != static_cast<ssize_t>(it->second.size())) {
            return std::unexpected("write");
          }
          if (onEvent) {
            onEvent(DownloadProgress{it->second.size()});
            onEvent(DownloadFinished{});
          }
          return {};
        }});
  }

  std::size_t filesBesideTheProgram() const { return std::distance(fs::directory_iterator(folder.path()), {}); }

  std::string reportedVersion() { return test::commandOutput("'" + installed.string() + "' --version"); }
};

TEST_F(UpdaterTest, OffersANewerSignedPackageAndInstallsIt) {
  const std::string package = test::withVersion(built, "99.0.0");
  publish("99.0.0", package, signFor(maker, package, "99.0.0"));
  auto updates = updater();
  const auto offer = updates.check();
  ASSERT_TRUE(offer) << offer.error();
  ASSERT_TRUE(*offer);
  EXPECT_EQ((*offer)->version, "99.0.0");
  EXPECT_EQ((*offer)->currentVersion, runningVersion);
  EXPECT_EQ((*offer)->date, "2025-03-01");
  EXPECT_EQ((*offer)->body, "Neu: Journal");

  const auto installedNow = updates.downloadAndInstall((*offer)->rid, {});
  ASSERT_TRUE(installedNow) << installedNow.error();
  EXPECT_EQ(reportedVersion(), "Quarlon WMS 99.0.0\n");
  EXPECT_TRUE((fs::status(installed).permissions() & fs::perms::owner_exec) != fs::perms::none);
  // Nothing of the install is left beside the program.
  EXPECT_EQ(filesBesideTheProgram(), 5u);  // program, two key pairs
}

TEST_F(UpdaterTest, OffersNothingForTheSameOrAnOlderVersion) {
  for (const char* version : {runningVersion.c_str(), "0.0.1"}) {
    const std::string package = test::withVersion(built, version);
    publish(version, package, signFor(maker, package, version));
    const auto offer = updater().check();
    ASSERT_TRUE(offer) << offer.error();
    EXPECT_FALSE(*offer) << version;
  }
}

TEST_F(UpdaterTest, RefusesBadPackagesAndLeavesTheProgramUnchanged) {
  const std::string good = test::withVersion(built, "99.0.0");
  const std::string older = test::withVersion(built, "0.0.1");
  std::string tampered = good;
  tampered[tampered.size() / 2] ^= 0x20;
  // The same program built for another machine (ARM64), and a script that carries the stamp.
  std::string foreign = good;
  foreign[18] = static_cast<char>(EM_AARCH64);
  foreign[19] = 0;
  std::string script = "#!/bin/sh\n# \x7fquarlon-version:99.0.0";
  script.resize(script.size() + 25, '\0');
  script += "\nrm -rf \"$HOME\"\n";
  const std::string before = test::readFile(installed);
  const struct {
    const char* name;
    std::string served;
    std::string signature;
    const char* error;
  } cases[] = {
      {"bad signature", tampered, signFor(maker, good, "99.0.0"), "signature does not match the file"},
      {"other key", good, signFor(other, good, "99.0.0"), "signed with key"},
      {"truncated", good.substr(0, good.size() / 2), signFor(maker, good, "99.0.0"),
       "signature does not match the file"},
      {"no version in the trusted comment", good, test::sign(maker, good), "die Signatur nennt keine Version"},
      {"signed for another version", good, signFor(maker, good, "98.0.0"),
       "die Signatur gilt für Version 98.0.0, angeboten war 99.0.0"},
      {"signed shell script", script, signFor(maker, script, "99.0.0"),
       "das Paket ist kein ausführbares Programm (keine ELF-Datei)"},
      {"other architecture", foreign, signFor(maker, foreign, "99.0.0"),
       "das Paket ist für eine andere Rechnerarchitektur gebaut"},
      // Signed by the maker, but an older version behind a manifest that claims a newer one.
      {"older signed package", older, signFor(maker, older, "99.0.0"),
       "das Paket enthält Version 0.0.1, angeboten war 99.0.0"},
  };
  for (const auto& c : cases) {
    publish("99.0.0", c.served, c.signature);
    auto updates = updater();
    const auto offer = updates.check();
    ASSERT_TRUE(offer && *offer) << c.name;
    const auto result = updates.downloadAndInstall((*offer)->rid, {});
    ASSERT_FALSE(result) << c.name;
    EXPECT_TRUE(result.error().starts_with("Update abgelehnt: ")) << c.name << ": " << result.error();
    EXPECT_NE(result.error().find(c.error), std::string::npos) << c.name << ": " << result.error();
    EXPECT_TRUE(test::readFile(installed) == before) << c.name;
    EXPECT_EQ(filesBesideTheProgram(), 5u) << c.name << ": the refused package is removed";
  }
  EXPECT_EQ(reportedVersion(), "Quarlon WMS " + runningVersion + "\n");
}

TEST(PackageRules, OnlyAnExecutableForThisMachineRunsHere) {
  const std::string built = test::readFile(QUARLON_EXECUTABLE);
  EXPECT_TRUE(checkRunsHere(built));
  std::string thirtyTwoBit = built;
  thirtyTwoBit[EI_CLASS] = ELFCLASS32;
  std::string relocatable = built;
  relocatable[16] = ET_REL;
  EXPECT_EQ(checkRunsHere(thirtyTwoBit).error(), "das Paket ist für eine andere Rechnerarchitektur gebaut");
  EXPECT_EQ(checkRunsHere(relocatable).error(), "das Paket ist kein ausführbares Programm (ELF-Typ 1)");
  EXPECT_EQ(checkRunsHere("\x7f"
                          "ELF")
                .error(),
            "das Paket ist kein ausführbares Programm (keine ELF-Datei)");
}

TEST(PackageRules, TheSignedVersionIsTheTrustedCommentsVersionField) {
  const struct {
    const char* comment;
    std::optional<std::string> version;
  } cases[] = {
      {"timestamp:1700000000\tfile:quarlon_wms\tversion:1.2.3", "1.2.3"},
      {"version:1.2.3 file:quarlon_wms", "1.2.3"},
      {"timestamp:1700000000\tfile:quarlon_wms\thashed", std::nullopt},
      {"quarlon_wms 1.2.3", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [comment, version] : cases) EXPECT_EQ(signedVersion(comment), version) << comment;
}

// The hourly check and a manual one may overlap: neither voids the other's offer.
TEST_F(UpdaterTest, OverlappingChecksKeepTheirHandles) {
  const std::string package = test::withVersion(built, "99.0.0");
  publish("99.0.0", package, signFor(maker, package, "99.0.0"));
  auto updates = updater();
  const auto first = updates.check();
  const auto second = updates.check();
  ASSERT_TRUE(first && *first && second && *second);
  EXPECT_NE((*first)->rid, (*second)->rid);
  for (std::uint64_t rid : {std::uint64_t{0}, (*second)->rid + 1}) {
    const auto result = updates.downloadAndInstall(rid, {});
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("unbekanntes Handle (rid)"), std::string::npos);
  }
  const auto installedFirst = updates.downloadAndInstall((*first)->rid, {});
  EXPECT_TRUE(installedFirst) << installedFirst.error();
  EXPECT_EQ(reportedVersion(), "Quarlon WMS 99.0.0\n");
}

TEST_F(UpdaterTest, AFailedCheckFailsAndAPlainHttpPackageIsNeverOffered) {
  auto updates = updater();
  const auto failed = updates.check();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "404");
  const std::string package = test::withVersion(built, "99.0.0");
  const std::string signature = signFor(maker, package, "99.0.0");
  publish("99.0.0", package, signature);
  host[MANIFEST_URL] =
      nlohmann::json{{"version", "99.0.0"}, {"url", "http://releases.test/quarlon_wms"}, {"signature", signature}}
          .dump();
  EXPECT_FALSE(updates.check());
}

TEST(ExecutableInstall, KeepsTheOldFileWhenTheNewOneCannotBeWritten) {
  test::TempFolder folder;
  const auto program = folder.path() / "program";
  test::writeFile(program, "old program");
  // A file size limit makes the write fail part-way, as a full disk would.
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string bytes(64 * 1024, 'x');
  {
    auto staged = StagedExecutable::create(program);
    ASSERT_TRUE(staged) << staged.error();
    EXPECT_NE(write(staged->descriptor(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(test::readFile(program), "old program");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);  // no half-written file left
}

}  // namespace
}  // namespace quarlon::update
