/*
 * Turns the page's updater messages into work on the worker jobs: updaterFromBuildSettings builds
 * the shared updater from the build settings, and handle() dispatches each op, running checks and
 * installs off the main thread with a copy of the updater pointer. Download events become JSON and
 * go to the page's channel through the push sink while the install runs, and the final result goes
 * back through the answer.
 */
#include "update_service.h"

#include <chrono>
#include <cstdlib>

#include "build_config.h"
#include "process_restart.h"
#include "version_stamp.h"

namespace quarlon {

namespace {

using bridge::CommandResult;
using bridge::Json;
using bridge::toCommandResult;

constexpr const char* MISSING_RID_ERROR =
    "Update kann nicht installiert werden: fehlendes Handle (rid). Bitte erneut nach Updates suchen.";

/** Build setting, or in builds made for tests only, the environment's value when set. */
std::string setting(const char* value, [[maybe_unused]] const char* testOverride) {
#if QUARLON_UPDATE_TEST_OVERRIDES
  // Only a set, non-empty variable overrides; an empty one falls back to the build value.
  if (const char* fromEnvironment = std::getenv(testOverride); fromEnvironment && *fromEnvironment) {
    return fromEnvironment;
  }
#endif
  return value;
}

// No offer becomes JSON null; an offer always carries "available": true beside its rid, which
// downloadAndInstall requires back.
Json offerJson(const std::optional<update::Offer>& offer) {
  if (!offer) return Json(nullptr);
  return Json{{"rid", offer->rid},         {"available", true},
              {"version", offer->version}, {"currentVersion", offer->currentVersion},
              {"date", offer->date},       {"body", offer->body}};
}

Json eventJson(const update::DownloadEvent& event) {
  // Each alternative of the variant maps to an event name; any type other than Started and
  // Progress falls into the last branch and is reported as Finished without data.
  return std::visit(
      [](const auto& e) -> Json {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, update::DownloadStarted>) {
          return {{"event", "Started"}, {"data", {{"contentLength", e.contentLength}}}};
        } else if constexpr (std::is_same_v<E, update::DownloadProgress>) {
          return {{"event", "Progress"}, {"data", {{"chunkLength", e.chunkLength}}}};
        } else {
          return {{"event", "Finished"}};
        }
      },
      event);
}

/** The manifest is small and quick; a package may take minutes on a slow line. */
constexpr std::chrono::seconds MANIFEST_TIME_LIMIT{30};
// 1 << 20 caps the manifest at 1,048,576 bytes; the package options get neither this cap nor the
// time limit.
constexpr std::uint64_t MANIFEST_MAX_BYTES = 1 << 20;

}  // namespace

std::expected<std::shared_ptr<update::Updater>, std::string> updaterFromBuildSettings(std::stop_token stop) {
  const std::string manifestUrl = setting(build::UPDATE_MANIFEST_URL, "QUARLON_TEST_UPDATE_MANIFEST_URL");
  if (!update::isHttpsUrl(manifestUrl)) return std::unexpected("the update manifest URL must be https: " + manifestUrl);
  const auto key = update::parsePublicKey(setting(build::UPDATE_PUBLIC_KEY, "QUARLON_TEST_UPDATE_PUBLIC_KEY"));
  if (!key) return std::unexpected("the update public key is unusable: " + key.error());
  // The CA file is empty unless a test build sets one, and both option sets share the stop token,
  // so a stop request cuts either download short.
  const update::DownloadOptions packageOptions{.caFile = setting("", "QUARLON_TEST_UPDATE_CA_FILE"), .stop = stop};
  update::DownloadOptions manifestOptions = packageOptions;
  manifestOptions.maxBytes = MANIFEST_MAX_BYTES;
  manifestOptions.timeLimit = MANIFEST_TIME_LIMIT;
  return std::make_shared<update::Updater>(update::UpdaterConfig{
      .manifestUrl = manifestUrl,
      .publicKey = *key,
      .runningVersion = std::string(update::runningVersion()),
      .executable = ownExecutable(),
      .fetchManifest = [manifestOptions](const std::string& url) { return update::downloadText(url, manifestOptions); },
      .fetchPackage =
          [packageOptions](const std::string& url, int descriptor, const update::DownloadEvents& onEvent) {
            return update::downloadToFile(url, descriptor, packageOptions, onEvent);
          }});
}

void UpdateService::handle(const Json& message, Answer answer) {
  const std::string op = message.value("op", "");
  if (op == "check") {
    // The closure captures the shared pointer by value, so the updater stays alive for the job
    // even if the service goes first.
    workers_.run([updater = updater_] { return toCommandResult(updater->check(), offerJson); }, std::move(answer));
  } else if (op == "downloadAndInstall") {
    const bridge::Args args(op, message);
    const auto rid = args.required<std::uint64_t>("rid");
    if (!rid) return answer(std::unexpected(MISSING_RID_ERROR));
    const auto channel = args.required<bridge::ChannelRef>("channel");
    if (!channel) return answer(std::unexpected("Ungültige Nachricht"));
    workers_.run(
        [updater = updater_, push = push_, rid = *rid, channelId = channel->id] {
          return toCommandResult(updater->downloadAndInstall(
              rid, [&](const update::DownloadEvent& event) { push(channelId, eventJson(event)); }));
        },
        std::move(answer));
  } else if (op == "restart") {
    answer(Json(nullptr));
    requestRestart_();
  } else {
    answer(std::unexpected("Unbekannte Update-Operation"));
  }
}

}  // namespace quarlon
