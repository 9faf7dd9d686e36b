#pragma once
// The release manifest: one JSON object describing the newest package.
//   { "version": "0.2.0", "date": "2025-03-01T08:00:00Z", "notes": "...",
//     "url": "https://.../quarlon_wms-0.2.0", "signature": "<the package's .minisig file>" }
#include <expected>
#include <string>
#include <string_view>

namespace quarlon::update {

struct Release {
  std::string version;
  std::string date;   // empty when the manifest has none
  std::string notes;  // empty when the manifest has none
  std::string url;
  std::string signature;
};

/** Fails for invalid JSON, a missing or malformed version, or a package URL that is not https. */
std::expected<Release, std::string> parseManifest(std::string_view json);

/** Updates travel over TLS only. */
bool isHttpsUrl(std::string_view url);

}  // namespace quarlon::update
