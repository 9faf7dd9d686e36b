#pragma once
#include <webkit2/webkit2.h>

namespace quarlon {

/** The window's own URI scheme; the application lives at quarlon://app/. */
inline constexpr const char* APP_SCHEME = "quarlon";

/** The app's own documents: quarlon://app/ and below. */
inline constexpr const char* APP_ORIGIN = "quarlon://app";
bool isAppAddress(const char* uri);

/** Serves every document of the scheme from the compiled-in asset table. */
void registerAssetScheme(WebKitWebContext* context);

}  // namespace quarlon
