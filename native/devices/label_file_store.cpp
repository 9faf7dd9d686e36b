/*
 * Keeps label files in one folder together with a JSON index object keyed by order id. Each public
 * call reads the whole index afresh, changes it in memory and writes it back through an atomic
 * replace, so calls share no state besides the files and the injected clock. Label files are
 * written before their index entry, and expired entries are purged and their files deleted during
 * load, list and cleanup.
 */
#include "label_file_store.h"

#include <glib.h>

#include <cerrno>
#include <chrono>

#include "base64.h"
#include "build_config.h"

namespace quarlon::devices {

namespace {

/**
 * Replaces `path` as a whole: the bytes go to a new file beside it, are flushed to
 * disk and renamed over it, so a crash or a full disk leaves the old file intact.
 */
std::expected<void, std::string> replaceFile(const std::filesystem::path& path, std::string_view bytes) {
  g_autoptr(GError) error = nullptr;
  if (!g_file_set_contents_full(
          path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
          static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0666,
          &error)) {
    return std::unexpected(std::string(error->message));
  }
  return {};
}

// Distinguishes a file that does not exist, which readIndex treats as an empty index, from every
// other read error.
struct ReadFailure {
  bool missing = false;
  std::string reason;
};

std::expected<std::string, ReadFailure> readWholeFile(const std::filesystem::path& path) {
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* contents = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
    return std::unexpected(
        ReadFailure{g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT) != FALSE, error->message});
  }
  return std::string(contents, length);
}

}  // namespace

// Clamps a clock set before 1970 to 0 instead of wrapping to a huge unsigned value.
std::uint64_t systemClockMs() {
  using namespace std::chrono;
  const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return sinceEpoch < 0 ? 0 : static_cast<std::uint64_t>(sinceEpoch);
}

std::expected<std::filesystem::path, std::string> applicationLabelDirectory() {
  const char* dataDirectory = g_get_user_data_dir();
  // A relative folder would put the labels wherever the program happens to be started.
  if (dataDirectory == nullptr || !g_path_is_absolute(dataDirectory)) {
    return std::unexpected(std::string("App-Daten-Pfad nicht ermittelbar: kein absoluter Pfad „") +
                           (dataDirectory ? dataDirectory : "") + "“");
  }
  return std::filesystem::path(dataDirectory) / build::APP_ID / "labels";
}

std::expected<void, std::string> LabelFileStore::createDirectory() const {
  // Mode 0700 keeps labels accessible only to the owner; a folder that already exists counts as
  // success.
  if (g_mkdir_with_parents(directory_.c_str(), 0700) != 0) {
    return std::unexpected(std::string("Label-Verzeichnis nicht erstellbar: ") + g_strerror(errno));
  }
  return {};
}

std::expected<Json, std::string> LabelFileStore::readIndex() const {
  // Every operation goes through here, so the folder is created on first use even by a read.
  if (auto created = createDirectory(); !created) return std::unexpected(created.error());
  const auto text = readWholeFile(directory_ / LABEL_INDEX_FILE_NAME);
  if (!text) {
    if (text.error().missing) return Json::object();
    return std::unexpected("Index lesen: " + text.error().reason);
  }
  try {
    Json index = Json::parse(*text);
    // Callers use find, erase and items on the index, so anything other than an object is refused.
    if (!index.is_object()) return std::unexpected(std::string("Index parsen: kein JSON-Objekt"));
    return index;
  } catch (const Json::parse_error& parseError) {
    return std::unexpected(std::string("Index parsen: ") + parseError.what());
  }
}

std::expected<void, std::string> LabelFileStore::writeIndex(const Json& index) const {
  std::string text;
  try {
    text = index.dump();  // compact; object members are kept in byte order of their names
  } catch (const Json::type_error& serializeError) {
    return std::unexpected(std::string("Index serialisieren: ") + serializeError.what());
  }
  if (auto written = replaceFile(directory_ / LABEL_INDEX_FILE_NAME, text); !written) {
    return std::unexpected("Index schreiben: " + written.error());
  }
  return {};
}

void LabelFileStore::deleteLabelFile(const Json& entry) const {
  // A label file that cannot be deleted only costs disk space; it is never reported.
  if (const auto fileName = entryFileName(entry)) {
    std::error_code ignored;
    std::filesystem::remove(directory_ / *fileName, ignored);
  }
}

std::expected<void, std::string> LabelFileStore::save(const std::string& orderId, std::string_view dataBase64,
                                                      const std::string& mime, const std::string& format,
                                                      const std::optional<std::string>& trackingNumber) const {
  // The order id becomes a file name: checked before anything is written.
  if (!isPlainFileName(orderId)) return std::unexpected(std::string("Ungültige Auftrags-ID für die Label-Datei."));
  if (auto created = createDirectory(); !created) return created;
  const std::string fileName = orderId + "." + std::string(labelFileExtension(mime, format));
  // Decoding happens before any write, so invalid Base64 leaves no label file behind.
  const auto bytes = decodeBase64(dataBase64);
  if (!bytes) return std::unexpected("Label-Base64 ungültig: " + bytes.error());
  if (auto written = replaceFile(directory_ / fileName, *bytes); !written) {
    return std::unexpected("Label-Datei schreiben: " + written.error());
  }
  const std::uint64_t expiresAt = now_() + LABEL_TIME_TO_LIVE_MS;

  // An existing entry for the same order is overwritten, which also restarts its expiry.
  auto index = readIndex();
  if (!index) return std::unexpected(index.error());
  (*index)[orderId] = makeLabelEntry(fileName, mime, format, trackingNumber, expiresAt, bytes->size());
  return writeIndex(*index);
}

std::expected<std::optional<Json>, std::string> LabelFileStore::load(const std::string& orderId) const {
  auto index = readIndex();
  if (!index) return std::unexpected(index.error());
  const auto found = index->find(orderId);
  if (found == index->end()) return std::nullopt;
  // The entry is taken out first; each branch below either drops it for good by writing this index
  // or puts it back.
  Json entry = std::move(*found);
  index->erase(found);

  // An expired label is purged as a side effect of the lookup and reported as absent.
  if (isExpired(entry, now_())) {
    deleteLabelFile(entry);
    if (auto written = writeIndex(*index); !written) return std::unexpected(written.error());
    return std::nullopt;
  }
  const auto fileName = entryFileName(entry);
  std::error_code statusError;
  // An entry with an unusable name or whose file has vanished is dropped from the index rather
  // than reported as an error.
  if (!fileName || !std::filesystem::exists(directory_ / *fileName, statusError)) {
    if (auto written = writeIndex(*index); !written) return std::unexpected(written.error());
    return std::nullopt;
  }
  const auto bytes = readWholeFile(directory_ / *fileName);
  // A read error returns before any index write, so the entry stays in the stored index.
  if (!bytes) return std::unexpected("Label-Datei lesen: " + bytes.error().reason);

  // size_bytes is refreshed from the bytes actually read, and the index is rewritten on every
  // successful load.
  entry["size_bytes"] = bytes->size();
  (*index)[orderId] = entry;
  if (auto written = writeIndex(*index); !written) return std::unexpected(written.error());
  return labelFileInfo(orderId, entry, bytes->size(), encodeBase64(*bytes));
}

std::expected<Json, std::string> LabelFileStore::list() const {
  auto index = readIndex();
  if (!index) return std::unexpected(index.error());
  // Expired entries are purged before listing; the index is written back only when something was
  // removed.
  const auto expired = removeExpiredEntries(*index, now_());
  for (const auto& entry : expired) deleteLabelFile(entry);

  Json labels = Json::array();
  // Iteration follows the index's key order, which yields labels by ascending order id, each with
  // an empty data field and its stored size.
  for (const auto& [orderId, entry] : index->items()) {
    labels.push_back(labelFileInfo(orderId, entry, entrySizeBytes(entry), ""));
  }
  if (!expired.empty()) {
    if (auto written = writeIndex(*index); !written) return std::unexpected(written.error());
  }
  return labels;
}

std::expected<void, std::string> LabelFileStore::remove(const std::string& orderId) const {
  auto index = readIndex();
  if (!index) return std::unexpected(index.error());
  const auto found = index->find(orderId);
  // A missing entry returns success without touching the index file.
  if (found == index->end()) return {};
  deleteLabelFile(*found);
  index->erase(found);
  return writeIndex(*index);
}

std::expected<std::uint32_t, std::string> LabelFileStore::cleanup() const {
  auto index = readIndex();
  if (!index) return std::unexpected(index.error());
  const auto expired = removeExpiredEntries(*index, now_());
  for (const auto& entry : expired) deleteLabelFile(entry);
  // Unlike list, the index is rewritten even when nothing expired.
  if (auto written = writeIndex(*index); !written) return std::unexpected(written.error());
  return static_cast<std::uint32_t>(expired.size());
}

}  // namespace quarlon::devices
