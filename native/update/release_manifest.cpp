/*
 * Turns the release manifest's JSON text into a Release and accepts it only when the version
 * parses, the package URL is https and a signature is present. Absent or non-string fields first
 * become empty strings, so every check runs on the filled Release rather than on the JSON.
 */
#include "release_manifest.h"

#include <nlohmann/json.hpp>

#include "version_order.h"

namespace quarlon::update {

namespace {

using Json = nlohmann::json;

// A missing key and one holding a number, null or object give the same empty string.
std::string optionalText(const Json& object, const char* name) {
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool isHttpsUrl(std::string_view url) {
  constexpr std::string_view SCHEME = "https://";
  return url.size() > SCHEME.size() && url.substr(0, SCHEME.size()) == SCHEME;
}

std::expected<Release, std::string> parseManifest(std::string_view json) {
  // With exceptions turned off, invalid JSON yields a discarded value, which is not an object, so
  // the next check rejects it.
  const Json manifest = Json::parse(json, nullptr, false);
  if (!manifest.is_object()) return std::unexpected("Release-Manifest ist kein JSON-Objekt");
  Release release{
      .version = optionalText(manifest, "version"),
      .date = optionalText(manifest, "date"),
      .notes = optionalText(manifest, "notes"),
      .url = optionalText(manifest, "url"),
      .signature = optionalText(manifest, "signature"),
  };
  if (!parseVersion(release.version)) return std::unexpected("Release-Manifest nennt keine gültige Version");
  if (!isHttpsUrl(release.url)) return std::unexpected("Release-Manifest nennt keine HTTPS-Adresse des Pakets");
  if (release.signature.empty()) return std::unexpected("Release-Manifest enthält keine Signatur");
  return release;
}

}  // namespace quarlon::update
