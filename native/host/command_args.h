#pragma once
// Decoding of a command's named arguments before the command runs.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quarlon::bridge {

using Json = nlohmann::json;

/** A streaming channel created by the page, passed as `{ "__channel": id }`. */
struct ChannelRef {
  std::uint64_t id = 0;
};

/** The named arguments of one call: a JSON object (absent arguments count as `{}`). */
class Args {
 public:
  Args(std::string_view command, const Json& object) : command_(command), object_(object) {}

  /** Missing, null or wrongly typed fails with the shell's argument error. */
  template <class T>
  std::expected<T, std::string> required(std::string_view name) const;

  /** Absent or null gives none; wrongly typed fails with the shell's argument error. */
  template <class T>
  std::expected<std::optional<T>, std::string> optional(std::string_view name) const;

  /** The fields of a nested object argument, decoded by the same rules; errors name the same command. */
  Args fieldsOf(const Json& object) const { return Args(command_, object); }

 private:
  std::string error(std::string_view name, std::string_view reason) const;
  const Json* find(std::string_view name) const;

  std::string_view command_;
  const Json& object_;
};

/** Converts one JSON value to T; none when the type or range does not fit. */
template <class T>
std::optional<T> decodeValue(const Json& value);
template <>
std::optional<std::string> decodeValue<std::string>(const Json& value);
template <>
std::optional<bool> decodeValue<bool>(const Json& value);
template <>
std::optional<std::uint8_t> decodeValue<std::uint8_t>(const Json& value);
template <>
std::optional<std::uint32_t> decodeValue<std::uint32_t>(const Json& value);
template <>
std::optional<std::uint64_t> decodeValue<std::uint64_t>(const Json& value);
template <>
std::optional<Json> decodeValue<Json>(const Json& value);  // a JSON object
template <>
std::optional<ChannelRef> decodeValue<ChannelRef>(const Json& value);

template <class T>
std::expected<T, std::string> Args::required(std::string_view name) const {
  const Json* value = find(name);
  if (value == nullptr || value->is_null()) return std::unexpected(error(name, "fehlt"));
  auto decoded = decodeValue<T>(*value);
  if (!decoded) return std::unexpected(error(name, "hat den falschen Typ"));
  return std::move(*decoded);
}

template <class T>
std::expected<std::optional<T>, std::string> Args::optional(std::string_view name) const {
  const Json* value = find(name);
  if (value == nullptr || value->is_null()) return std::optional<T>{};
  auto decoded = decodeValue<T>(*value);
  if (!decoded) return std::unexpected(error(name, "hat den falschen Typ"));
  return std::optional<T>{std::move(*decoded)};
}

/** The shell's answer for a command name that is not in the table. */
std::string unknownCommandError(std::string_view command);

}  // namespace quarlon::bridge
