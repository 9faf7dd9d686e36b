#pragma once
// Checks the release manifest for a newer version and installs its package: download
// into a file beside the program, the package checks (signature, signed version, an
// executable for this machine, the stamped version), then the atomic replacement.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "minisign.h"
#include "package_download.h"
#include "release_manifest.h"

namespace quarlon::update {

/** Fetches a small document (the manifest); production passes `downloadText` with https only. */
using FetchText = std::function<std::expected<std::string, std::string>(const std::string& url)>;
/** Appends a package to an open file; production passes `downloadToFile` with https only. */
using FetchToFile =
    std::function<std::expected<void, std::string>(const std::string& url, int descriptor, const DownloadEvents&)>;

struct UpdaterConfig {
  std::string manifestUrl;
  PublicKey publicKey;
  std::string runningVersion;
  std::filesystem::path executable;  // the file an install replaces
  FetchText fetchManifest;
  FetchToFile fetchPackage;
};

/** What the station reads of an update; `rid` names the check that produced it. */
struct Offer {
  std::uint64_t rid = 0;
  std::string version;
  std::string currentVersion;
  std::string date;
  std::string body;
};

class Updater {
 public:
  /** Offers of this many most recent checks stay installable. */
  static constexpr std::size_t KEPT_OFFERS = 16;

  explicit Updater(UpdaterConfig config) : config_(std::move(config)) {}

  /** An offer for a strictly newer version, none when there is none. Checks may overlap. */
  std::expected<std::optional<Offer>, std::string> check();
  /** Downloads, verifies and installs the offer `rid`; on any failure the installed program stays. */
  std::expected<void, std::string> downloadAndInstall(std::uint64_t rid, const DownloadEvents& onEvent);

 private:
  std::optional<Release> offeredRelease(std::uint64_t rid);

  UpdaterConfig config_;
  std::mutex mutex_;
  std::uint64_t lastRid_ = 0;
  std::map<std::uint64_t, Release> offers_;  // by rid, the most recent KEPT_OFFERS
};

}  // namespace quarlon::update
