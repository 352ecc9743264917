#pragma once
// Looks up embedded assets by request path and unpacks them for serving.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "assets/embedded_assets.h"

namespace zandrel::host {

struct ServedAsset {
  std::string contentType;
  std::string bytes;
};

// The content type the page's loader expects for a path, by its extension.
std::string_view contentTypeForPath(std::string_view path);

class AssetCatalog {
 public:
  explicit AssetCatalog(std::span<const EmbeddedAsset> assets = kEmbeddedAssets);

  // "/" means the page. None for unknown paths. Throws std::runtime_error when an asset does not
  // unpack (a broken build).
  std::optional<ServedAsset> find(std::string_view path) const;

 private:
  std::span<const EmbeddedAsset> assets_;
};

}  // namespace zandrel::host
