#include "updater.h"

#include "executable_install.h"
#include "version_order.h"
#include "version_stamp.h"

namespace quarlon::update {

namespace {

std::unexpected<std::string> refused(const std::string& why) { return std::unexpected("Update abgelehnt: " + why); }

}  // namespace

std::expected<std::optional<Offer>, std::string> Updater::check() {
  auto manifest = config_.fetch(config_.manifestUrl, {});
  if (!manifest) return std::unexpected(manifest.error());
  auto release = parseManifest(*manifest);
  if (!release) return std::unexpected(release.error());
  std::lock_guard lock(mutex_);
  pending_.reset();
  ++lastRid_;
  if (!isStrictlyNewer(release->version, config_.runningVersion)) return std::nullopt;
  pending_ = *release;
  return Offer{.rid = lastRid_,
               .version = release->version,
               .currentVersion = config_.runningVersion,
               .date = release->date,
               .body = release->notes};
}

std::optional<Release> Updater::pendingRelease(std::uint64_t rid) {
  std::lock_guard lock(mutex_);
  if (rid == 0 || rid != lastRid_) return std::nullopt;
  return pending_;
}

std::expected<void, std::string> Updater::downloadAndInstall(std::uint64_t rid, const DownloadEvents& onEvent) {
  const auto release = pendingRelease(rid);
  if (!release) {
    return std::unexpected(
        "Update kann nicht installiert werden: unbekanntes Handle (rid). Bitte erneut nach Updates suchen.");
  }
  const auto signature = parseSignature(release->signature);
  if (!signature) return refused(signature.error());
  const auto package = config_.fetch(release->url, onEvent);
  if (!package) return std::unexpected(package.error());
  if (auto verified = verify(config_.publicKey, *signature, *package); !verified) return refused(verified.error());
  // The manifest is not signed; only the version inside the signed package counts.
  const auto packaged = stampedVersion(*package);
  if (!packaged) return refused("das Paket trägt keine Versionsangabe");
  if (*packaged != release->version) {
    return refused("das Paket enthält Version " + *packaged + ", angeboten war " + release->version);
  }
  if (!isStrictlyNewer(*packaged, config_.runningVersion)) {
    return refused("Version " + *packaged + " ist nicht neuer als die installierte " + config_.runningVersion);
  }
  return replaceExecutable(config_.executable, *package);
}

}  // namespace quarlon::update
