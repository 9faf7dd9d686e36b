/*
 * Checks for a newer release and installs it in a fixed order. check fetches and parses the
 * manifest, keeps a strictly newer Release under a fresh rid, and returns it as an Offer.
 * downloadAndInstall looks that rid up, parses the signature, stages a file, downloads into it,
 * reads it back, checks the package and only then installs. The mutex guards only lastRid_ and
 * offers_; the fetches run unlocked, so checks can overlap.
 */
#include "updater.h"

#include "executable_install.h"
#include "package_check.h"
#include "version_order.h"

namespace quarlon::update {

std::expected<std::optional<Offer>, std::string> Updater::check() {
  auto manifest = config_.fetchManifest(config_.manifestUrl);
  if (!manifest) return std::unexpected(manifest.error());
  auto release = parseManifest(*manifest);
  if (!release) return std::unexpected(release.error());
  if (!isStrictlyNewer(release->version, config_.runningVersion)) return std::nullopt;
  std::lock_guard lock(mutex_);
  const std::uint64_t rid = ++lastRid_;
  offers_[rid] = *release;
  // rids only grow, so begin() is the oldest offer. The 17th newer check stores rid 17 and drops
  // rid 1.
  if (offers_.size() > KEPT_OFFERS) offers_.erase(offers_.begin());
  return Offer{.rid = rid,
               .version = release->version,
               .currentVersion = config_.runningVersion,
               .date = release->date,
               .body = release->notes};
}

std::optional<Release> Updater::offeredRelease(std::uint64_t rid) {
  std::lock_guard lock(mutex_);
  const auto found = offers_.find(rid);
  // An evicted or never issued rid ends here, and the install fails asking for a new check.
  if (found == offers_.end()) return std::nullopt;
  return found->second;
}

std::expected<void, std::string> Updater::downloadAndInstall(std::uint64_t rid, const DownloadEvents& onEvent) {
  const auto release = offeredRelease(rid);
  if (!release) {
    return std::unexpected(
        "Update kann nicht installiert werden: unbekanntes Handle (rid). Bitte erneut nach Updates suchen.");
  }
  // The signature is parsed before staging, so a malformed one creates no file and starts no
  // download.
  const auto signature = parseSignature(release->signature);
  if (!signature) return std::unexpected("Update abgelehnt: " + signature.error());
  auto staged = StagedExecutable::create(config_.executable);
  if (!staged) return std::unexpected(staged.error());
  if (auto fetched = config_.fetchPackage(release->url, staged->descriptor(), onEvent); !fetched) {
    return std::unexpected(fetched.error());
  }
  const auto package = staged->contents();
  if (!package) return std::unexpected(package.error());
  const PackageExpectation expected{.key = config_.publicKey,
                                    .signature = *signature,
                                    .offeredVersion = release->version,
                                    .runningVersion = config_.runningVersion};
  // A failed check returns here before install, leaving the installed program in place.
  if (auto checked = checkPackage(*package, expected); !checked) return checked;
  return staged->install();
}

}  // namespace quarlon::update
