#pragma once
// Serves the embedded assets, and nothing else, under the app's private URL scheme.
#include <webkit2/webkit2.h>

#include "assets/asset_catalog.h"

namespace zandrel::host {

// `catalog` must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const AssetCatalog& catalog);

}  // namespace zandrel::host
