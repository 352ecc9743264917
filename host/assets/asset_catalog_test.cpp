/*
 * Checks lookup and unpacking against the assets really built into the binary, and against a
 * hand-made broken entry for the failure case. A build that embeds the wrong files therefore fails
 * here too.
 */
#include "assets/asset_catalog.h"

#include <gtest/gtest.h>

namespace zandrel::host {
namespace {

TEST(AssetCatalog, ServesTheEmbeddedPageUnpacked) {
  const AssetCatalog catalog;
  for (const char* path : {"/", "/index.html"}) {
    const auto page = catalog.find(path);
    ASSERT_TRUE(page) << path;
    EXPECT_EQ(page->contentType, "text/html");
    EXPECT_NE(page->bytes.find("<div id=\"root\"></div>"), std::string::npos);
    EXPECT_NE(page->bytes.find("<title>Zandrel</title>"), std::string::npos);
  }
}

TEST(AssetCatalog, EveryEmbeddedAssetUnpacksToItsSize) {
  const AssetCatalog catalog;
  // The flags keep the loop from passing on too little: with an empty asset list it would check
  // nothing and still succeed.
  bool sawScript = false;
  bool sawFont = false;
  for (const EmbeddedAsset& asset : kEmbeddedAssets) {
    const auto served = catalog.find(asset.path);
    ASSERT_TRUE(served) << asset.path;
    EXPECT_EQ(served->bytes.size(), asset.size) << asset.path;
    sawScript = sawScript || served->contentType == "text/javascript";
    sawFont = sawFont || served->contentType == "font/woff2";
  }
  EXPECT_TRUE(sawScript);
  EXPECT_TRUE(sawFont);
}

// Paths are compared as plain text: "/../index.html" is not resolved to "/index.html", and an
// empty path does not count as "/".
TEST(AssetCatalog, UnknownPathsAreNotFound) {
  const AssetCatalog catalog;
  EXPECT_FALSE(catalog.find("/nothing.html"));
  EXPECT_FALSE(catalog.find("/../index.html"));
  EXPECT_FALSE(catalog.find(""));
}

TEST(AssetCatalog, DamagedAssetIsAnErrorNotGarbage) {
  static const char kNotBrotli[] = "\xff\xff\xff\xff";
  // Four packed bytes that claim to unpack to 10. find must throw and not return its zero-filled
  // 10-byte buffer.
  const EmbeddedAsset damaged[] = {{"/index.html", kNotBrotli, 4, 10}};
  const AssetCatalog catalog(damaged);
  EXPECT_THROW(catalog.find("/index.html"), std::runtime_error);
}

// Covers the fallback as well: ".bin" is not in the table, so it gets the general binary type.
TEST(ContentTypeForPath, NamesTheTypesThePageLoaderChecks) {
  EXPECT_EQ(contentTypeForPath("/index.html"), "text/html");
  EXPECT_EQ(contentTypeForPath("/assets/index-abc.js"), "text/javascript");
  EXPECT_EQ(contentTypeForPath("/assets/index-abc.css"), "text/css");
  EXPECT_EQ(contentTypeForPath("/favicon.svg"), "image/svg+xml");
  EXPECT_EQ(contentTypeForPath("/assets/inter-latin.woff2"), "font/woff2");
  EXPECT_EQ(contentTypeForPath("/assets/mono-latin.woff"), "font/woff");
  EXPECT_EQ(contentTypeForPath("/blob.bin"), "application/octet-stream");
}

}  // namespace
}  // namespace zandrel::host
