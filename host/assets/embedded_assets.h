#pragma once
// The page's files, built from ui/ and compressed into the binary at build time.
#include <cstddef>
#include <span>
#include <string_view>

namespace zandrel::host {

struct EmbeddedAsset {
  std::string_view path;  // "/index.html", "/assets/index-<hash>.js", ...
  const char* brotli;
  std::size_t brotliSize;
  std::size_t size;  // uncompressed
};

extern const std::span<const EmbeddedAsset> kEmbeddedAssets;

}  // namespace zandrel::host
