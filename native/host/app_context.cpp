/*
 * Checks that the compressed start document exists in the asset table and decompresses, then fills
 * the fixed window and page settings together with the running version.
 */
#include "app_context.h"

#include "asset_table.h"
#include "build_config.h"
#include "version_stamp.h"

namespace quarlon {

std::expected<AppContext, std::string> buildAppContext() {
  const auto start = assets::findCompressed("/index.html");
  if (!start) return std::unexpected("the start document is missing from the asset table");
  // The decompressed bytes are discarded; only whether decompression succeeds matters here.
  if (!assets::decompress(*start)) return std::unexpected("the start document in the asset table is corrupt");
  return AppContext{AppConfig{
      .productName = build::PRODUCT_NAME,
      .version = std::string(update::runningVersion()),
      .appId = build::APP_ID,
      .title = "Quarlon WMS — Packtisch",
      .width = 1320,
      .height = 860,
      .minWidth = 980,
      .minHeight = 640,
      .startUri = "quarlon://app/index.html",
  }};
}

}  // namespace quarlon
