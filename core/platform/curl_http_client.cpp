#include "platform/curl_http_client.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "platform/curl_library.h"

namespace zandrel {

namespace {

struct EasyDeleter {
  void operator()(CURL* easy) const { curlLibrary().easy_cleanup(easy); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curlLibrary().slist_free_all(list); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curlLibrary().mime_free(mime); }
};

// Loaded on the first request rather than at start (see curl_library.h).
const CurlLibrary& loadedCurl() {
  try {
    return curlLibrary();
  } catch (const std::runtime_error& error) {
    throw HttpError(HttpError::Kind::Other, error.what());
  }
}

[[noreturn]] void invalid(const std::string& message) { throw HttpError(HttpError::Kind::InvalidRequest, message); }

bool isToken(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

bool hasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool sameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

HttpError errorFor(CURLcode code) {
  using Kind = HttpError::Kind;
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return HttpError(Kind::Connect, "Could not connect to the server");
    case CURLE_OPERATION_TIMEDOUT:
      return HttpError(Kind::Timeout, "The server did not answer in time");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return HttpError(Kind::Tls, "The server's certificate could not be verified");
    case CURLE_SSL_CONNECT_ERROR:
      return HttpError(Kind::Tls, "A secure connection to the server could not be established");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
      return HttpError(Kind::InvalidRequest, "The server address is not valid");
    case CURLE_TOO_MANY_REDIRECTS:
      return HttpError(Kind::Other, "The server redirected the request too many times");
    default:
      // curl's text for a code is fixed and never holds request data.
      return HttpError(Kind::Other,
                       std::string("The request to the server failed: ") + curlLibrary().easy_strerror(code));
  }
}

size_t collectBody(char* data, size_t size, size_t count, void* target) {
  auto* body = static_cast<Bytes*>(target);
  body->insert(body->end(), data, data + size * count);
  return size * count;
}

// Keeps only the headers of the last answer, so redirects and interim answers leave nothing behind.
size_t collectHeader(char* data, size_t size, size_t count, void* target) {
  auto* headers = static_cast<HttpHeaders*>(target);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    headers->clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    headers->emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
  return size * count;
}

curl_mime* buildMime(const CurlLibrary& curl, CURL* easy, const MultipartForm& form) {
  curl_mime* mime = curl.mime_init(easy);
  for (const auto& part : form.parts) {
    curl_mimepart* field = curl.mime_addpart(mime);
    curl.mime_name(field, part.name.c_str());
    curl.mime_data(field, reinterpret_cast<const char*>(part.data.data()), part.data.size());
    if (!part.fileName.empty()) curl.mime_filename(field, part.fileName.c_str());
    if (!part.contentType.empty()) curl.mime_type(field, part.contentType.c_str());
  }
  return mime;
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlTimeouts timeouts) : timeouts_(timeouts) {}

HttpResponse CurlHttpClient::send(const HttpRequest& request) {
  if (!isToken(request.method)) invalid("The request method is not valid");
  const CurlLibrary& curl = loadedCurl();
  std::unique_ptr<CURL, EasyDeleter> easy(curl.easy_init());
  if (!easy) throw HttpError(HttpError::Kind::Other, "The HTTP client could not be started");
  CURL* handle = easy.get();

  std::unique_ptr<curl_slist, ListDeleter> headerList;
  auto addHeader = [&](const std::string& line) {
    curl_slist* extended = curl.slist_append(headerList.get(), line.c_str());
    if (!extended) throw HttpError(HttpError::Kind::Other, "The HTTP client ran out of memory");
    (void)headerList.release();
    headerList.reset(extended);
  };
  bool hasContentType = false;
  for (const auto& [name, value] : request.headers) {
    if (!isToken(name) || hasLineBreak(value)) invalid("A request header is not valid");
    hasContentType = hasContentType || sameName(name, "Content-Type");
    addHeader(name + ": " + value);
  }
  addHeader("Expect:");  // no 100-continue round trip before uploads

  curl.easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl.easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  curl.easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  curl.easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
  curl.easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl.easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts_.stalled.count()));
  curl.easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");

  std::unique_ptr<curl_mime, MimeDeleter> mime;
  if (const auto* form = std::get_if<MultipartForm>(&request.body)) {
    mime.reset(buildMime(curl, handle, *form));
    curl.easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());
  } else if (const auto* bytes = std::get_if<Bytes>(&request.body)) {
    curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes->size()));
    curl.easy_setopt(handle, CURLOPT_POSTFIELDS, bytes->empty() ? "" : reinterpret_cast<const char*>(bytes->data()));
    if (!hasContentType) addHeader("Content-Type:");  // curl would otherwise claim a form
  } else if (request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
    // A bodiless write still says "Content-Length: 0"; some servers refuse it otherwise.
    curl.easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
    curl.easy_setopt(handle, CURLOPT_POSTFIELDS, "");
    if (!hasContentType) addHeader("Content-Type:");
  }
  if (request.method == "HEAD") {
    curl.easy_setopt(handle, CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET" && request.method != "POST") {
    // Only for other methods: a forced method would survive a 303 redirect, which must become a GET.
    curl.easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  curl.easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());

  HttpResponse response;
  curl.easy_setopt(handle, CURLOPT_WRITEFUNCTION, collectBody);
  curl.easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);
  curl.easy_setopt(handle, CURLOPT_HEADERFUNCTION, collectHeader);
  curl.easy_setopt(handle, CURLOPT_HEADERDATA, &response.headers);

  if (const CURLcode code = curl.easy_perform(handle); code != CURLE_OK) throw errorFor(code);

  long status = 0;
  curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  const char* finalUrl = nullptr;
  curl.easy_getinfo(handle, CURLINFO_EFFECTIVE_URL, &finalUrl);
  response.url = finalUrl ? finalUrl : request.url;
  return response;
}

}  // namespace zandrel
