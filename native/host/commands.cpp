#include "host/commands.h"

#include <array>

#include "host/secrets.h"
#include "host/server_address.h"

namespace quarlon {

namespace {

using bridge::Args;
using bridge::Command;
using bridge::CommandContext;
using bridge::CommandResult;
using bridge::Job;
using bridge::Json;
using bridge::Mode;

// Credential store ----------------------------------------------------------

std::expected<Job, std::string> prepareSecretGet(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  return [key = *key]() -> CommandResult {
    auto value = secrets::get(key);
    if (!value) return std::unexpected(value.error());
    return *value ? Json(**value) : Json(nullptr);
  };
}

std::expected<Job, std::string> prepareSecretSet(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  auto value = args.required<std::string>("value");
  if (!value) return std::unexpected(value.error());
  return [key = *key, value = *value]() -> CommandResult {
    auto stored = secrets::set(key, value);
    if (!stored) return std::unexpected(stored.error());
    return Json(nullptr);
  };
}

std::expected<Job, std::string> prepareSecretDelete(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  return [key = *key]() -> CommandResult {
    auto removed = secrets::remove(key);
    if (!removed) return std::unexpected(removed.error());
    return Json(nullptr);
  };
}

// Server address ------------------------------------------------------------

CommandResult getApiBaseUrl() { return Json(apiBaseUrlFromEnvironment()); }

const std::array kCommands{
    Command{"secret_get", Mode::Sync, prepareSecretGet},
    Command{"secret_set", Mode::Sync, prepareSecretSet},
    Command{"secret_delete", Mode::Sync, prepareSecretDelete},
    bridge::commandWithoutArgs("get_api_base_url", Mode::Sync, getApiBaseUrl),
};

}  // namespace

std::span<const bridge::Command> commandTable() { return kCommands; }

}  // namespace quarlon
