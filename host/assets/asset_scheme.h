#pragma once
// Serves the embedded assets, and nothing else, under the app's private URL scheme.
#include <webkit2/webkit2.h>

#include "assets/asset_catalog.h"
#include "assets/page_policy.h"

namespace zandrel::host {

// Every response carries the page's Content-Security-Policy. `catalog` and `policy` must outlive
// the context.
void registerAssetScheme(WebKitWebContext* context, const AssetCatalog& catalog, const PagePolicy& policy);

}  // namespace zandrel::host
