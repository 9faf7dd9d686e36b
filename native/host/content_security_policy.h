#pragma once
#include <string>
#include <string_view>

namespace quarlon {

/**
 * The Content-Security-Policy of an app document: its own scripts, styles, fonts and
 * pictures only, fetches to its own scheme only (server calls go through the host's
 * transport), no frames, plugins, forms or base changes. The inline scripts of `html`
 * (the import map) are allowed by their SHA-256 hash.
 */
std::string contentSecurityPolicy(std::string_view html);

}  // namespace quarlon
