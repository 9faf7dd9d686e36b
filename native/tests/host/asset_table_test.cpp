// Runs against a small fixture application packed exactly like the real one.
#include <gtest/gtest.h>

#include "asset_table.h"

namespace quarlon::assets {
namespace {

// Joins the resolved key with its decoded text, or "<corrupt>" when decoding fails, so one
// comparison checks both.
std::string served(std::string_view path) {
  const auto asset = resolve(path);
  return asset.key + " " + decompress(asset.blob).value_or("<corrupt>");
}

// Lookup is exact: case, the leading slash and the full name must all match.
TEST(AssetTable, ExactLookupDecompressesTheFile) {
  const auto blob = findCompressed("/app.js");
  ASSERT_TRUE(blob);
  EXPECT_EQ(decompress(*blob), "export const answer = 42;\n");
  EXPECT_FALSE(findCompressed("/APP.js"));
  EXPECT_FALSE(findCompressed("app.js"));
  EXPECT_FALSE(findCompressed("/app.j"));
}

TEST(AssetTable, RequestPathsFallBackInOrder) {
  struct Case {
    std::string_view path;
    std::string_view key;
  };
  // Empty and "/" map to /index.html, and an extensionless path tries the same name with .html,
  // then an index.html inside it. Anything else unknown, including ".." paths and a folder without
  // an index like /css, gets /index.html.
  for (const auto& [path, key] : std::initializer_list<Case>{
           {"/index.html", "/index.html"},
           {"/", "/index.html"},
           {"", "/index.html"},
           {"/app.js", "/app.js"},
           {"/about", "/about.html"},
           {"/docs", "/docs/index.html"},
           {"/docs/", "/docs/index.html"},
           {"/css/site.css", "/css/site.css"},
           {"/nowhere/at/all", "/index.html"},
           {"/../../etc/passwd", "/index.html"},
           {"/css", "/index.html"},
       }) {
    EXPECT_EQ(resolve(path).key, key) << path;
  }
  EXPECT_EQ(served("/about"), "/about.html <!doctype html><title>about</title>\n");
  // A missing path is served the start page's content, not an error.
  EXPECT_EQ(served("/missing"), "/index.html <!doctype html><title>start</title>\n");
}

TEST(AssetTable, ContentTypeFollowsTheExtension) {
  struct Case {
    std::string_view key;
    std::string_view type;
  };
  // Only the extension of the last path part counts, so /dir.d/file has none and gets the
  // octet-stream type.
  for (const auto& [key, type] : std::initializer_list<Case>{
           {"/index.html", "text/html; charset=utf-8"},
           {"/core/main.js", "text/javascript; charset=utf-8"},
           {"/vendor/qrcode.mjs", "text/javascript; charset=utf-8"},
           {"/assets/css/app.css", "text/css; charset=utf-8"},
           {"/assets/logos/shop.svg", "image/svg+xml"},
           {"/assets/quarlon-logo.png", "image/png"},
           {"/vendor/fonts/figtree-latin-wght-normal.woff2", "font/woff2"},
           {"/assets/logos/LICENSE.md", "text/markdown; charset=utf-8"},
           {"/no-extension", "application/octet-stream"},
           {"/dir.d/file", "application/octet-stream"},
       }) {
    EXPECT_EQ(contentTypeFor(key), type) << key;
  }
}

// Random bytes and a valid blob cut short by two bytes must both give no value rather than partial
// text.
TEST(AssetTable, CorruptDataIsReportedNotServedHalf) {
  const unsigned char garbage[] = {0xff, 0xfe, 0x01, 0x02, 0x03};
  EXPECT_FALSE(decompress({garbage, sizeof(garbage)}));
  const auto blob = *findCompressed("/index.html");
  EXPECT_FALSE(decompress({blob.data, blob.size - 2})) << "a truncated blob must not decode";
}

}  // namespace
}  // namespace quarlon::assets
