#include "platform/url_origin.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/curl_library.h"

namespace zandrel {

namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curlLibrary().url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

std::optional<std::string> part(const UrlHandle& url, CURLUPart which, unsigned int flags = 0) {
  const CurlLibrary& curl = curlLibrary();
  char* text = nullptr;
  if (curl.url_get(url.get(), which, &text, flags) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string result(text);
  curl.free(text);
  return result;
}

std::string lowerCase(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A parsed absolute http(s) address; curl's parser is the one the request itself will use, so
// the rules can never disagree with where the bytes actually go.
UrlHandle parseHttpUrl(const std::string& text) {
  const CurlLibrary& curl = curlLibrary();
  UrlHandle url(curl.url());
  if (!url || curl.url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
  const auto scheme = part(url, CURLUPART_SCHEME);
  if (!scheme || (*scheme != "http" && *scheme != "https")) return nullptr;
  return url;
}

}  // namespace

std::string UrlOrigin::toString() const {
  const bool defaultPort = (scheme == "http" && port == 80) || (scheme == "https" && port == 443);
  return scheme + "://" + host + (defaultPort ? "" : ":" + std::to_string(port));
}

std::optional<UrlOrigin> httpOriginOf(std::string_view text) {
  // curl reads a C string: a NUL would make it parse less than the text holds.
  if (text.find('\0') != std::string_view::npos) return std::nullopt;
  try {
    const UrlHandle url = parseHttpUrl(std::string(text));
    if (!url) return std::nullopt;
    const auto host = part(url, CURLUPART_HOST);
    const auto port = part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    // A host written with escapes names no origin one could compare or put into a policy.
    if (!host || host->empty() || host->find('%') != std::string::npos || !port) return std::nullopt;
    return UrlOrigin{lowerCase(*part(url, CURLUPART_SCHEME)), lowerCase(*host), std::stoi(*port)};
  } catch (const std::exception&) {
    return std::nullopt;  // no HTTP library, or a port curl accepted and stoi did not
  }
}

}  // namespace zandrel
