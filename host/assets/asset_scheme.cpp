/*
 * Answers the web view's requests for the app's own schemes out of the embedded catalog.
 * Registration hands WebKit one callback per app origin, together with references to the catalog
 * and the policy. That callback checks the request's origin, looks up its path and passes the
 * outcome to one function that builds the response, so found, unknown and failed assets alike
 * leave with the policy header.
 */
#include "assets/asset_scheme.h"

#include <exception>
#include <string>

#include "services/url_rules.h"

namespace zandrel::host {

namespace {

struct SchemeParts {
  const AssetCatalog& catalog;
  const PagePolicy& policy;
};

// `g_bytes_new` copies the body, so it may go when this returns. The unrefs at the end drop only
// this function's own references; the headers get none, since the response takes them over.
void finish(WebKitURISchemeRequest* request, const PagePolicy& policy, guint status, const char* reason,
            std::string_view contentType, std::string body) {
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, status, reason);
  const std::string type(contentType);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // Headers replace the type set above, so they carry it again; with them the page's fetch sees it too.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type.c_str());
  // Built anew for each response, so icon origins set after startup count from the next request.
  soup_message_headers_append(headers, "Content-Security-Policy", policy.contentSecurityPolicy().c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// `host` points into `uri`, so the comparison has to come before the unref.
bool isForAppOrigin(WebKitURISchemeRequest* request) {
  GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return false;
  const char* host = g_uri_get_host(uri);
  const bool ok = host != nullptr && isAppOrigin(g_uri_get_scheme(uri), host);
  g_uri_unref(uri);
  return ok;
}

// A foreign origin gets the same 404 as an unknown path. Exceptions stop here, since they must not
// unwind through WebKit's C frames.
void onRequest(WebKitURISchemeRequest* request, gpointer partsData) {
  const auto& parts = *static_cast<const SchemeParts*>(partsData);
  try {
    auto asset =
        isForAppOrigin(request) ? parts.catalog.find(webkit_uri_scheme_request_get_path(request)) : std::nullopt;
    if (!asset) {
      finish(request, parts.policy, 404, "Not Found", "text/plain", "Not found");
      return;
    }
    finish(request, parts.policy, 200, "OK", asset->contentType, std::move(asset->bytes));
  } catch (const std::exception& error) {
    g_warning("%s", error.what());
    finish(request, parts.policy, 500, "Internal Server Error", "text/plain", "Asset unavailable");
  }
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context, const AssetCatalog& catalog, const PagePolicy& policy) {
  for (const auto& origin : kAppOrigins) {
    webkit_web_context_register_uri_scheme(context, std::string(origin.scheme).c_str(), onRequest,
                                           new SchemeParts{catalog, policy},
                                           [](gpointer parts) { delete static_cast<SchemeParts*>(parts); });
  }
}

}  // namespace zandrel::host
