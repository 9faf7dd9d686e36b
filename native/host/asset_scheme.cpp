/*
 * Serves the app's own scheme from the compiled-in asset table. serve maps the request path to an
 * asset, decompresses it and answers with a memory stream, its content type, and for HTML a
 * Content-Security-Policy made from the document itself. registerAssetScheme installs serve on a
 * web context and marks the scheme secure and CORS-enabled; isAppAddress tests whether a URI lies
 * under the app origin.
 */
#include "asset_scheme.h"

#include <string>

#include "asset_table.h"
#include "content_security_policy.h"

namespace quarlon {

namespace {

void serve(WebKitURISchemeRequest* request, gpointer) {
  // Every path goes to resolve; this handler never answers not-found, and its only error is a
  // document that fails to decompress.
  const auto asset = assets::resolve(webkit_uri_scheme_request_get_path(request));
  auto bytes = assets::decompress(asset.blob);
  if (!bytes) {
    g_autoptr(GError) error =
        g_error_new(G_IO_ERROR, G_IO_ERROR_INVALID_DATA, "Beschädigtes Dokument: %s", asset.key.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    return;
  }
  // Taken before the move empties the decompressed string.
  const gsize size = bytes->size();
  // The string moves to the heap so its buffer lives as long as the GBytes; the free function
  // deletes it when the last reference goes, which may be after serve returns.
  auto* owned = new std::string(std::move(*bytes));
  g_autoptr(GBytes) body = g_bytes_new_with_free_func(
      owned->data(), size, [](gpointer data) { delete static_cast<std::string*>(data); }, owned);
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(body);
  g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  const std::string contentType(assets::contentTypeFor(asset.key));
  webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
  // Also as a header, so the page's own fetch of a document sees its type.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", contentType.c_str());
  if (contentType.starts_with("text/html")) {
    // The policy is computed from the document being served.
    soup_message_headers_replace(headers, "Content-Security-Policy", contentSecurityPolicy(*owned).c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  webkit_uri_scheme_request_finish_with_response(request, response);
}

}  // namespace

bool isAppAddress(const char* uri) {
  // Requiring the slash after the origin refuses the bare origin and any address that merely
  // starts with the same text.
  return uri != nullptr && g_str_has_prefix(uri, (std::string(APP_ORIGIN) + "/").c_str());
}

void registerAssetScheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, APP_SCHEME, serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, APP_SCHEME);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, APP_SCHEME);
}

}  // namespace quarlon
