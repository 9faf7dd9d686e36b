#pragma once
// The compiled-in station application: one Brotli-compressed blob per file,
// found through a gperf perfect hash keyed by the path with a leading slash.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarlon::assets {

struct AssetKey {
  const char* name;
  int index;
};

struct CompressedAsset {
  const unsigned char* data;
  std::size_t size;
};

// Defined in the generated sources.
extern const CompressedAsset COMPRESSED_ASSETS[];
extern const std::size_t COMPRESSED_ASSET_COUNT;

/** Exact lookup: one hash, one comparison. */
std::optional<CompressedAsset> findCompressed(std::string_view key);

struct ResolvedAsset {
  std::string key;  // the key that matched, decides the content type
  CompressedAsset blob;
};

/**
 * Request path to asset: exact key, then ".html" appended, then "/index.html"
 * appended, and finally the start document. Never touches the file system.
 */
ResolvedAsset resolve(std::string_view path);

/** Content type from the key's extension. */
std::string_view contentTypeFor(std::string_view key);

/** Decompresses a blob; empty optional when the data is corrupt. */
std::optional<std::string> decompress(const CompressedAsset& blob);

}  // namespace quarlon::assets
