/*
 * Finds an embedded asset by comparing whole paths and unpacks its Brotli data anew on each call,
 * so no unpacked copy is kept. An unknown path gives none while a damaged asset throws, which lets
 * the caller tell the two apart.
 */
#include "assets/asset_catalog.h"

#include <brotli/decode.h>

#include <stdexcept>
#include <utility>

namespace zandrel::host {

namespace {

constexpr std::pair<std::string_view, std::string_view> kContentTypes[] = {
    {".html", "text/html"}, {".js", "text/javascript"},    {".mjs", "text/javascript"},
    {".css", "text/css"},   {".svg", "image/svg+xml"},     {".woff2", "font/woff2"},
    {".woff", "font/woff"}, {".json", "application/json"}, {".png", "image/png"},
};

}  // namespace

std::string_view contentTypeForPath(std::string_view path) {
  // The dot is part of each suffix, so "/a.mjs" does not match ".js", nor "/a.woff2" ".woff", and
  // the order of the table does not matter. Matching is case-sensitive.
  for (const auto& [extension, type] : kContentTypes) {
    if (path.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

AssetCatalog::AssetCatalog(std::span<const EmbeddedAsset> assets) : assets_(assets) {}

std::optional<ServedAsset> AssetCatalog::find(std::string_view path) const {
  // Rewritten before the search, so "/" also gets its content type from ".html".
  if (path == "/") path = "/index.html";
  for (const EmbeddedAsset& asset : assets_) {
    if (asset.path != path) continue;
    std::string bytes(asset.size, '\0');
    // Goes in as the room available and comes back as the bytes written. Output that is too long
    // fails to decode; output that is too short would leave zeros at the end, hence the size
    // check.
    std::size_t decodedSize = bytes.size();
    const auto result = BrotliDecoderDecompress(asset.brotliSize, reinterpret_cast<const std::uint8_t*>(asset.brotli),
                                                &decodedSize, reinterpret_cast<std::uint8_t*>(bytes.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != asset.size) {
      throw std::runtime_error("Embedded asset is damaged: " + std::string(path));
    }
    return ServedAsset{std::string(contentTypeForPath(path)), std::move(bytes)};
  }
  return std::nullopt;
}

}  // namespace zandrel::host
