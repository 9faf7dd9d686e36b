#pragma once
// Bridge commands of the credential store (secret_get, secret_set, secret_delete) and of
// the configured server address (get_api_base_url).
#include "dispatcher.h"

namespace quarlon {

std::expected<bridge::Job, std::string> prepareSecretGet(const bridge::Args& args, bridge::CommandContext&);
std::expected<bridge::Job, std::string> prepareSecretSet(const bridge::Args& args, bridge::CommandContext&);
std::expected<bridge::Job, std::string> prepareSecretDelete(const bridge::Args& args, bridge::CommandContext&);
bridge::CommandResult getApiBaseUrlCommand();

}  // namespace quarlon
