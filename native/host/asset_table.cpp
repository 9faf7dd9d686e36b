/*
 * Maps request paths to compiled-in Brotli blobs, names a content type from the matched key and
 * inflates blobs on demand. resolve chooses a key, and that key, not the request path, goes to
 * contentTypeFor; decompress then turns the blob into the document's bytes.
 */
#include "asset_table.h"

#include <brotli/decode.h>

#include <array>
#include <memory>
#include <utility>

namespace quarlon::assets {

// Example for "/settings/": the exact key misses, then "/settings/.html" is tried, then the
// trailing slash is dropped to give "/settings/index.html". An empty path becomes "/" and reaches
// "/index.html" the same way.
ResolvedAsset resolve(std::string_view path) {
  std::string key(path.empty() ? "/" : path);
  if (auto hit = findCompressed(key)) return {key, *hit};
  for (const char* suffix : {".html", "/index.html"}) {
    std::string candidate = key;
    // The slash is dropped only before "/index.html", so "/a/" never becomes "/a//index.html".
    if (std::string_view(suffix).starts_with('/') && candidate.ends_with('/')) candidate.pop_back();
    candidate += suffix;
    if (auto hit = findCompressed(candidate)) return {candidate, *hit};
  }
  // The start document always exists: the build refuses an application without it.
  return {"/index.html", *findCompressed("/index.html")};
}

std::string_view contentTypeFor(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> TYPES{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".md", "text/markdown; charset=utf-8"},
      {".txt", "text/plain; charset=utf-8"},
      {".map", "application/json"},
  }};
  // The dot counts only if it comes after the last slash, so "/v1.2/readme" gets the octet-stream
  // type, while "/app.min.js" takes ".js". Matching is case-sensitive, so ".PNG" also falls
  // through.
  const auto slash = key.rfind('/');
  const auto dot = key.rfind('.');
  if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
    const auto ext = key.substr(dot);
    for (const auto& [suffix, type] : TYPES) {
      if (suffix == ext) return type;
    }
  }
  return "application/octet-stream";
}

std::optional<std::string> decompress(const CompressedAsset& blob) {
  std::string out;
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  size_t availableIn = blob.size;
  const uint8_t* nextIn = blob.data;
  // Output is drained in 64 KiB rounds into `out`, whatever the blob's final size.
  std::array<uint8_t, 64 * 1024> buffer{};
  for (;;) {
    size_t availableOut = buffer.size();
    uint8_t* nextOut = buffer.data();
    const auto result =
        BrotliDecoderDecompressStream(state.get(), &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    // Bytes from each round are kept before the result is checked, so the last round's output is
    // not lost on success.
    out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - availableOut);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) return out;
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    // All input is given in the first call, so a result that asks for more input means the blob is
    // truncated.
    return std::nullopt;  // error, or input ended early
  }
}

}  // namespace quarlon::assets
