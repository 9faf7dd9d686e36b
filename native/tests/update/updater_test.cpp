// The updater from check to installed file, with the built executable as the installed
// program and packages made from it; the release host is an in-memory table of URLs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "executable_install.h"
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

  Updater updater() {
    return Updater(UpdaterConfig{.manifestUrl = MANIFEST_URL,
                                 .publicKey = *parsePublicKey(maker.publicKeyText),
                                 .runningVersion = runningVersion,
                                 .executable = installed,
                                 .fetch = [this](const std::string& url, const DownloadEvents& onEvent)
                                     -> std::expected<std::string, std::string> {
                                   const auto it = host.find(url);
                                   if (it == host.end()) return std::unexpected("404");
                                   if (onEvent) {
                                     onEvent(DownloadStarted{it->second.size()});
                                     onEvent(DownloadProgress{it->second.size()});
                                     onEvent(DownloadFinished{});
                                   }
                                   return it->second;
                                 }});
  }

  std::string reportedVersion() { return test::commandOutput("'" + installed.string() + "' --version"); }
};

TEST_F(UpdaterTest, OffersANewerSignedPackageAndInstallsIt) {
  const std::string package = test::withVersion(built, "99.0.0");
  publish("99.0.0", package, test::sign(maker, package));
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
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 5);  // program, two key pairs
}

TEST_F(UpdaterTest, OffersNothingForTheSameOrAnOlderVersion) {
  for (const char* version : {runningVersion.c_str(), "0.0.1"}) {
    const std::string package = test::withVersion(built, version);
    publish(version, package, test::sign(maker, package));
    const auto offer = updater().check();
    ASSERT_TRUE(offer) << offer.error();
    EXPECT_FALSE(*offer) << version;
  }
}

struct RefusalCase {
  const char* name;
  const char* error;
};

TEST_F(UpdaterTest, RefusesBadPackagesAndLeavesTheProgramUnchanged) {
  const std::string good = test::withVersion(built, "99.0.0");
  const std::string older = test::withVersion(built, "0.0.1");
  const std::string before = test::readFile(installed);
  const RefusalCase cases[] = {
      {"bad signature", "signature does not match the file"},
      {"other key", "signed with key"},
      {"truncated", "signature does not match the file"},
      // Signed by the maker, but an older version behind a manifest that claims a newer one.
      {"older signed package", "das Paket enthält Version 0.0.1, angeboten war 99.0.0"},
  };
  for (const auto& c : cases) {
    const std::string name = c.name;
    if (name == "bad signature") {
      std::string tampered = good;
      tampered[tampered.size() / 2] ^= 0x20;
      publish("99.0.0", tampered, test::sign(maker, good));
    } else if (name == "other key") {
      publish("99.0.0", good, test::sign(other, good));
    } else if (name == "truncated") {
      publish("99.0.0", good.substr(0, good.size() / 2), test::sign(maker, good));
    } else {
      publish("99.0.0", older, test::sign(maker, older));
    }
    auto updates = updater();
    const auto offer = updates.check();
    ASSERT_TRUE(offer && *offer) << c.name;
    const auto result = updates.downloadAndInstall((*offer)->rid, {});
    ASSERT_FALSE(result) << c.name;
    EXPECT_NE(result.error().find(c.error), std::string::npos) << c.name << ": " << result.error();
    EXPECT_TRUE(test::readFile(installed) == before) << c.name;
  }
  EXPECT_EQ(reportedVersion(), "Quarlon WMS " + runningVersion + "\n");
}

TEST_F(UpdaterTest, AHandleIsValidForItsOwnCheckOnly) {
  const std::string package = test::withVersion(built, "99.0.0");
  publish("99.0.0", package, test::sign(maker, package));
  auto updates = updater();
  const auto first = updates.check();
  const auto second = updates.check();
  ASSERT_TRUE(first && *first && second && *second);
  EXPECT_NE((*first)->rid, (*second)->rid);
  for (std::uint64_t rid : {(*first)->rid, std::uint64_t{0}, (*second)->rid + 1}) {
    const auto result = updates.downloadAndInstall(rid, {});
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("unbekanntes Handle (rid)"), std::string::npos);
  }
  EXPECT_TRUE(updates.downloadAndInstall((*second)->rid, {}));
}

TEST_F(UpdaterTest, AFailedCheckFailsAndAPlainHttpPackageIsNeverOffered) {
  auto updates = updater();
  const auto failed = updates.check();
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "404");
  const std::string package = test::withVersion(built, "99.0.0");
  publish("99.0.0", package, test::sign(maker, package));
  host[MANIFEST_URL] =
      nlohmann::json{
          {"version", "99.0.0"}, {"url", "http://releases.test/quarlon_wms"}, {"signature", test::sign(maker, package)}}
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
  const auto result = replaceExecutable(program, std::string(64 * 1024, 'x'));
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);
  ASSERT_FALSE(result);
  EXPECT_EQ(test::readFile(program), "old program");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);  // no half-written file left
}

}  // namespace
}  // namespace quarlon::update
