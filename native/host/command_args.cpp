/*
 * Converts JSON argument values to the C++ types commands ask for and builds the German error
 * texts for bad arguments and unknown commands. Args::required and Args::optional look a name up
 * with find, convert it with the decodeValue specialisations here and report failures through
 * error. Integers pass only if they are whole and fit the target type; strings, booleans and
 * objects must match exactly.
 */
#include "command_args.h"

#include <limits>

namespace quarlon::bridge {

namespace {

// Unsigned and signed storage are checked separately. For uint8, 300 and -1 both give none, and
// 255 gives 255.
template <class Unsigned>
std::optional<Unsigned> decodeUnsigned(const Json& value) {
  if (!value.is_number_integer()) return std::nullopt;  // rejects floats and booleans
  if (value.is_number_unsigned()) {
    const auto raw = value.get<std::uint64_t>();
    if (raw > std::numeric_limits<Unsigned>::max()) return std::nullopt;
    return static_cast<Unsigned>(raw);
  }
  const auto raw = value.get<std::int64_t>();
  if (raw < 0 || static_cast<std::uint64_t>(raw) > std::numeric_limits<Unsigned>::max()) return std::nullopt;
  return static_cast<Unsigned>(raw);
}

}  // namespace

template <>
std::optional<std::string> decodeValue<std::string>(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

template <>
std::optional<bool> decodeValue<bool>(const Json& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

template <>
std::optional<std::uint8_t> decodeValue<std::uint8_t>(const Json& value) {
  return decodeUnsigned<std::uint8_t>(value);
}

template <>
std::optional<std::uint32_t> decodeValue<std::uint32_t>(const Json& value) {
  return decodeUnsigned<std::uint32_t>(value);
}

template <>
std::optional<std::uint64_t> decodeValue<std::uint64_t>(const Json& value) {
  return decodeUnsigned<std::uint64_t>(value);
}

template <>
std::optional<Json> decodeValue<Json>(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  return value;
}

template <>
std::optional<ChannelRef> decodeValue<ChannelRef>(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto id = value.find("__channel");
  if (id == value.end()) return std::nullopt;
  auto decoded = decodeUnsigned<std::uint64_t>(*id);
  if (!decoded) return std::nullopt;
  return ChannelRef{*decoded};
}

const Json* Args::find(std::string_view name) const {
  // When the arguments are not an object, every name is reported as missing.
  if (!object_.is_object()) return nullptr;
  const auto it = object_.find(name);
  return it == object_.end() ? nullptr : &*it;
}

std::string Args::error(std::string_view name, std::string_view reason) const {
  return "Ungültiges Argument „" + std::string(name) + "“ für Befehl „" + std::string(command_) +
         "“: " + std::string(reason);
}

std::string unknownCommandError(std::string_view command) {
  return "Befehl „" + std::string(command) + "“ nicht gefunden";
}

}  // namespace quarlon::bridge
