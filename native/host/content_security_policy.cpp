/*
 * Builds the Content-Security-Policy string for an app document. It scans the HTML for inline
 * script bodies, hashes each with GLib's SHA-256 and adds the base64 digests to script-src next to
 * 'self'. All other directives are fixed.
 */
#include "content_security_policy.h"

#include <glib.h>

#include <vector>

#include "base64.h"

namespace quarlon {

namespace {

/** Bodies of the `<script>` elements without a `src`, as the engine hashes them. */
std::vector<std::string_view> inlineScripts(std::string_view html) {
  std::vector<std::string_view> scripts;
  // The scan is textual: each search resumes at the previous closing tag, so a script body is
  // never rescanned for tags; an opening tag without '>' or a missing </script> ends the scan.
  for (std::size_t at = html.find("<script"); at != std::string_view::npos; at = html.find("<script", at)) {
    const std::size_t tagEnd = html.find('>', at);
    if (tagEnd == std::string_view::npos) break;
    const std::size_t close = html.find("</script>", tagEnd);
    if (close == std::string_view::npos) break;
    // Only the opening tag is searched for " src="; the body is taken between its '>' and the next
    // </script>.
    if (html.substr(at, tagEnd - at).find(" src=") == std::string_view::npos) {
      scripts.push_back(html.substr(tagEnd + 1, close - tagEnd - 1));
    }
    at = close;
  }
  return scripts;
}

std::string sha256Source(std::string_view text) {
  g_autoptr(GChecksum) checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(text.data()), static_cast<gssize>(text.size()));
  // A SHA-256 digest is 32 bytes; length passes the buffer size in and the written size out.
  std::string digest(32, '\0');
  gsize length = digest.size();
  g_checksum_get_digest(checksum, reinterpret_cast<guint8*>(digest.data()), &length);
  return "'sha256-" + devices::encodeBase64(digest) + "'";
}

}  // namespace

std::string contentSecurityPolicy(std::string_view html) {
  std::string scripts = "script-src 'self'";
  for (const auto script : inlineScripts(html)) scripts += " " + sha256Source(script);
  return "default-src 'none'; " + scripts +
         "; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src 'self'; connect-src 'self'; "
         "frame-src 'none'; child-src 'none'; worker-src 'none'; object-src 'none'; frame-ancestors 'none'; "
         "base-uri 'none'; form-action 'none'";
}

}  // namespace quarlon
