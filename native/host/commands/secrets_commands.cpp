/*
 * Wraps the secrets module's get, set and remove as bridge jobs keyed by a required string key,
 * and answers get_api_base_url directly.
 */
#include "secrets_commands.h"

#include "secrets.h"
#include "server_address.h"

namespace quarlon {

using bridge::Args;
using bridge::CommandContext;
using bridge::CommandResult;
using bridge::Job;
using bridge::Json;
using bridge::toCommandResult;

std::expected<Job, std::string> prepareSecretGet(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  return [key = std::move(*key)] { return toCommandResult(secrets::get(key)); };
}

std::expected<Job, std::string> prepareSecretSet(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  auto value = args.required<std::string>("value");
  if (!value) return std::unexpected(value.error());
  // Both key and value must decode as strings before any job exists, so a call missing either
  // never reaches the secrets module.
  return [key = std::move(*key), value = std::move(*value)] { return toCommandResult(secrets::set(key, value)); };
}

std::expected<Job, std::string> prepareSecretDelete(const Args& args, CommandContext&) {
  auto key = args.required<std::string>("key");
  if (!key) return std::unexpected(key.error());
  return [key = std::move(*key)] { return toCommandResult(secrets::remove(key)); };
}

// Needs no job or arguments: the value is wrapped as JSON directly and this command never fails.
CommandResult getApiBaseUrlCommand() { return Json(apiBaseUrlFromEnvironment()); }

}  // namespace quarlon
