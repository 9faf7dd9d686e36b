#pragma once
#include <webkit2/webkit2.h>

namespace quarlon {

/** The window's own URI scheme; the application lives at quarlon://app/. */
inline constexpr const char* APP_SCHEME = "quarlon";

/** Serves every document of the scheme from the compiled-in asset table. */
void registerAssetScheme(WebKitWebContext* context);

}  // namespace quarlon
