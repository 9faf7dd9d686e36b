#include "secrets.h"

#include <memory>
#include <string_view>

#include <libsecret/secret.h>

namespace quarlon::secrets {
namespace {

constexpr const char* SERVICE = "quarlon-wms";

// Items are found by service and account alone, so an item created outside the
// program (e.g. with secret-tool) under the same attributes is the same item.
const SecretSchema SCHEMA = {
    "de.quarlon.wms.Credential",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
    0,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

struct PasswordDeleter {
  void operator()(gchar* password) const { secret_password_free(password); }
};
// secret_password_free wipes the memory before releasing it.
using Password = std::unique_ptr<gchar, PasswordDeleter>;

// libsecret takes C strings: an embedded NUL would silently shorten the text and
// store a truncated secret or address another item.
bool hasEmbeddedNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

constexpr const char* NUL_KEY_ERROR = "Der Schlüssel enthält ein Nullzeichen.";
constexpr const char* NUL_VALUE_ERROR = "Der Wert enthält ein Nullzeichen.";

}  // namespace

std::expected<std::optional<std::string>, std::string> get(const std::string& key) {
  if (hasEmbeddedNul(key)) return std::unexpected(NUL_KEY_ERROR);
  g_autoptr(GError) error = nullptr;
  Password password(
      secret_password_lookup_sync(&SCHEMA, nullptr, &error, "service", SERVICE, "account", key.c_str(), nullptr));
  if (error) return std::unexpected(error->message);
  if (!password) return std::nullopt;
  return std::string(password.get());
}

std::expected<void, std::string> set(const std::string& key, const std::string& value) {
  if (hasEmbeddedNul(key)) return std::unexpected(NUL_KEY_ERROR);
  if (hasEmbeddedNul(value)) return std::unexpected(NUL_VALUE_ERROR);
  g_autoptr(GError) error = nullptr;
  g_autofree gchar* label = g_strdup_printf("Quarlon WMS: %s", key.c_str());
  if (!secret_password_store_sync(&SCHEMA, SECRET_COLLECTION_DEFAULT, label, value.c_str(), nullptr, &error, "service",
                                  SERVICE, "account", key.c_str(), nullptr)) {
    return std::unexpected(error ? error->message : "Das Geheimnis wurde nicht gespeichert.");
  }
  return {};
}

std::expected<void, std::string> remove(const std::string& key) {
  if (hasEmbeddedNul(key)) return std::unexpected(NUL_KEY_ERROR);
  g_autoptr(GError) error = nullptr;
  // FALSE without an error means there was no item, which counts as removed.
  secret_password_clear_sync(&SCHEMA, nullptr, &error, "service", SERVICE, "account", key.c_str(), nullptr);
  if (error) return std::unexpected(error->message);
  return {};
}

}  // namespace quarlon::secrets
