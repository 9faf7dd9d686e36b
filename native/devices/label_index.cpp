/*
 * Builds and reads the per-order entries of the label index, tolerating malformed members: readers
 * fall back to none or to defaults instead of throwing. isExpired and entryFileName decide which
 * entries survive and which paths may be touched, and removeExpiredEntries applies isExpired
 * across the whole index object.
 */
#include "label_index.h"

namespace quarlon::devices {

namespace {

// Accepts unsigned and non-negative signed integers; floats, negatives, strings and non-object
// entries give none.
std::optional<std::uint64_t> nonNegativeInteger(const Json& entry, const char* member) {
  if (!entry.is_object()) return std::nullopt;
  const auto value = entry.find(member);
  if (value == entry.end() || !value->is_number_integer()) return std::nullopt;
  if (value->is_number_unsigned()) return value->get<std::uint64_t>();
  const auto signedValue = value->get<std::int64_t>();
  if (signedValue < 0) return std::nullopt;
  return static_cast<std::uint64_t>(signedValue);
}

std::optional<std::string> stringMember(const Json& entry, const char* member) {
  if (!entry.is_object()) return std::nullopt;
  const auto value = entry.find(member);
  if (value == entry.end() || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

}  // namespace

// The format zpl2 wins over any MIME type; other non-image types map to pdf and unknown image
// subtypes to dat, for example image/webp gives dat. Matching is case-sensitive.
std::string_view labelFileExtension(std::string_view mime, std::string_view format) {
  if (format == "zpl2") return "zpl";
  if (!mime.starts_with("image/")) return "pdf";
  const std::string_view subtype = mime.substr(6);
  if (subtype == "png") return "png";
  if (subtype == "jpeg" || subtype == "jpg") return "jpg";
  if (subtype == "gif") return "gif";
  return "dat";
}

// Any '..' anywhere is refused, so a name like a..b fails as well as a traversal.
bool isPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

Json makeLabelEntry(const std::string& fileName, const std::string& mime, const std::string& format,
                    const std::optional<std::string>& trackingNumber, std::uint64_t expiresAt,
                    std::uint64_t sizeBytes) {
  return Json{{"expires_at", expiresAt}, {"file_name", fileName},
              {"format", format},        {"mime", mime},
              {"size_bytes", sizeBytes}, {"tracking_number", trackingNumber ? Json(*trackingNumber) : Json(nullptr)}};
}

bool isExpired(const Json& entry, std::uint64_t now) {
  const auto expiresAt = nonNegativeInteger(entry, "expires_at");
  // A missing or malformed expiry counts as expired, so such entries are purged; an entry whose
  // expiry equals now is already expired.
  return !expiresAt || now >= *expiresAt;
}

std::optional<std::string> entryFileName(const Json& entry) {
  auto name = stringMember(entry, "file_name");
  if (!name || !isPlainFileName(*name) || *name == LABEL_INDEX_FILE_NAME) return std::nullopt;
  return name;
}

std::uint64_t entrySizeBytes(const Json& entry) { return nonNegativeInteger(entry, "size_bytes").value_or(0); }

std::vector<Json> removeExpiredEntries(Json& index, std::uint64_t now) {
  std::vector<Json> removed;
  for (auto it = index.begin(); it != index.end();) {
    if (isExpired(*it, now)) {
      // The entry is moved out before erase, whose returned iterator continues the walk without
      // skipping an element.
      removed.push_back(std::move(*it));
      it = index.erase(it);
    } else {
      ++it;
    }
  }
  return removed;
}

// Missing members fall back to PDF defaults, an empty file name and expiry 0; file_name is copied
// as stored, without the checks of entryFileName.
Json labelFileInfo(const std::string& orderId, const Json& entry, std::uint64_t sizeBytes, std::string dataBase64) {
  const auto trackingNumber = stringMember(entry, "tracking_number");
  return Json{{"order_id", orderId},
              {"tracking_number", trackingNumber ? Json(*trackingNumber) : Json(nullptr)},
              {"mime", stringMember(entry, "mime").value_or("application/pdf")},
              {"format", stringMember(entry, "format").value_or("pdf")},
              {"file_name", stringMember(entry, "file_name").value_or("")},
              {"expires_at", nonNegativeInteger(entry, "expires_at").value_or(0)},
              {"size_bytes", sizeBytes},
              {"data_base64", std::move(dataBase64)}};
}

}  // namespace quarlon::devices
