#pragma once
// Checks the release manifest for a newer version and installs its package: download,
// signature check against the configured key, a look at the version stamped into the
// package, then the atomic replacement of the program file.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "minisign.h"
#include "package_download.h"
#include "release_manifest.h"

namespace quarlon::update {

/** Fetches a URL; production passes `download` with https only. */
using Fetch = std::function<std::expected<std::string, std::string>(const std::string& url, const DownloadEvents&)>;

struct UpdaterConfig {
  std::string manifestUrl;
  PublicKey publicKey;
  std::string runningVersion;
  std::filesystem::path executable;  // the file an install replaces
  Fetch fetch;
};

/** What the station reads of an update; `rid` is valid for the check that produced it only. */
struct Offer {
  std::uint64_t rid = 0;
  std::string version;
  std::string currentVersion;
  std::string date;
  std::string body;
};

class Updater {
 public:
  explicit Updater(UpdaterConfig config) : config_(std::move(config)) {}

  /** An offer for a strictly newer version, none when there is none; every check voids earlier handles. */
  std::expected<std::optional<Offer>, std::string> check();
  /** Downloads, verifies and installs the offer `rid`; on any failure the installed program stays. */
  std::expected<void, std::string> downloadAndInstall(std::uint64_t rid, const DownloadEvents& onEvent);

 private:
  std::optional<Release> pendingRelease(std::uint64_t rid);

  UpdaterConfig config_;
  std::mutex mutex_;
  std::uint64_t lastRid_ = 0;
  std::optional<Release> pending_;  // the release of handle lastRid_
};

}  // namespace quarlon::update
