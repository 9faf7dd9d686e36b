#pragma once
// Shipping labels kept on the station for reprints: one file per order in a folder,
// with "index.json" beside them. Every access removes what has expired.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "label_index.h"

namespace quarlon::devices {

/** Milliseconds since the Unix epoch; 0 when the clock reads earlier. */
std::uint64_t systemClockMs();

/** "labels" in the application's per-user data folder. */
std::expected<std::filesystem::path, std::string> applicationLabelDirectory();

class LabelFileStore {
 public:
  using Clock = std::function<std::uint64_t()>;

  explicit LabelFileStore(std::filesystem::path directory, Clock now = systemClockMs)
      : directory_(std::move(directory)), now_(std::move(now)) {}

  /** Writes the label file and replaces the order's entry; the label expires three days from now. */
  std::expected<void, std::string> save(const std::string& orderId, std::string_view dataBase64,
                                        const std::string& mime, const std::string& format,
                                        const std::optional<std::string>& trackingNumber) const;
  /** The order's `LabelFileInfo` with data, or none when absent, expired or its file is gone. */
  std::expected<std::optional<Json>, std::string> load(const std::string& orderId) const;
  /** Every valid label's `LabelFileInfo` without data, by ascending order id. */
  std::expected<Json, std::string> list() const;
  /** Removes the order's label; an order without one is no error. */
  std::expected<void, std::string> remove(const std::string& orderId) const;
  /** Removes every expired label and returns how many. */
  std::expected<std::uint32_t, std::string> cleanup() const;

 private:
  /** Creates the folder with all missing parents. */
  std::expected<void, std::string> createDirectory() const;
  /** Creates the folder when needed and reads the index; a missing index is empty. */
  std::expected<Json, std::string> readIndex() const;
  std::expected<void, std::string> writeIndex(const Json& index) const;
  void deleteLabelFile(const Json& entry) const;

  std::filesystem::path directory_;
  Clock now_;
};

}  // namespace quarlon::devices
