#pragma once
// The label store's index ("index.json"): one entry per order id. Pure functions;
// the store does the file work.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace quarlon::devices {

using Json = nlohmann::json;

/** Labels are kept three days. */
inline constexpr std::uint64_t LABEL_TIME_TO_LIVE_MS = 3ull * 24 * 60 * 60 * 1000;

/** The label file's extension, chosen once when saving. */
std::string_view labelFileExtension(std::string_view mime, std::string_view format);

/** True when `name` names a file directly inside a folder: not empty, ".", "..", no "/", ".." or NUL. */
bool isPlainFileName(std::string_view name);

Json makeLabelEntry(const std::string& fileName, const std::string& mime, const std::string& format,
                    const std::optional<std::string>& trackingNumber, std::uint64_t expiresAt, std::uint64_t sizeBytes);

/** Valid while `now` is strictly earlier than a valid `expires_at` (a non-negative integer). */
bool isExpired(const Json& entry, std::uint64_t now);

/** The name of the label store's own index file, never a label file. */
inline constexpr std::string_view LABEL_INDEX_FILE_NAME = "index.json";

/**
 * The entry's `file_name` when it names a label file inside the store: a plain file
 * name (the index is read from disk and may have been edited), not the index itself.
 */
std::optional<std::string> entryFileName(const Json& entry);

/** The entry's `size_bytes`, 0 when it is no non-negative integer. */
std::uint64_t entrySizeBytes(const Json& entry);

/** Removes every expired entry from `index` and returns them. */
std::vector<Json> removeExpiredEntries(Json& index, std::uint64_t now);

/** The `LabelFileInfo` record the station application receives for one entry. */
Json labelFileInfo(const std::string& orderId, const Json& entry, std::uint64_t sizeBytes, std::string dataBase64);

}  // namespace quarlon::devices
