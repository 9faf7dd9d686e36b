#pragma once
// Generic password items in the session's Secret Service:
// service "quarlon-wms", account = key, secret = value.
#include <expected>
#include <optional>
#include <string>

namespace quarlon::secrets {

/** The stored text, none when the store has no item; the store's error otherwise. */
std::expected<std::optional<std::string>, std::string> get(const std::string& key);
/** Creates the item or replaces its secret. */
std::expected<void, std::string> set(const std::string& key, const std::string& value);
/** A missing item counts as deleted. */
std::expected<void, std::string> remove(const std::string& key);

}  // namespace quarlon::secrets
