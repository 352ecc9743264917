#include "platform/curl_http_client.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "platform/ca_file.h"
#include "platform/curl_library.h"
#include "platform/url_origin.h"

namespace zandrel {

namespace {

constexpr int kMaxRedirects = 10;

bool isFollowedRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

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

std::string hostOf(const std::string& url) {
  const auto origin = httpOriginOf(url);
  return origin ? origin->host : "the server";
}

HttpError errorFor(CURLcode code, const std::string& url) {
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
      return HttpError(Kind::Tls, "The certificate of " + hostOf(url) +
                                      " could not be verified. If the server's certificate comes from a private "
                                      "certificate authority, choose the authority's file as \"CA file\" in the "
                                      "\"Self-hosted server\" dialog of the sign-in screen, or give it with "
                                      "--ca-file.");
    case CURLE_SSL_CONNECT_ERROR:
      return HttpError(Kind::Tls, "A secure connection to " + hostOf(url) +
                                      " could not be established. Check the server's address and its TLS setup.");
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

// The answer's body, refused once it would grow past the request's limit: returning less than
// was offered makes curl stop the transfer.
struct BodySink {
  Bytes body;
  std::size_t limit = 0;
  bool overflowed = false;
  CURL* handle = nullptr;
};

// A sync's answer is the whole vault: grown by doubling, it would be copied a dozen times, each
// old block wiped on the way. The announced length (compressed, when it is) is where it starts.
void reserveAnnouncedLength(BodySink& sink) {
  curl_off_t announced = -1;
  if (curlLibrary().easy_getinfo(sink.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) return;
  if (announced > 0) sink.body.reserve(std::min(static_cast<std::size_t>(announced), sink.limit));
}

size_t collectBody(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<BodySink*>(target);
  const size_t length = size * count;
  if (sink->body.capacity() == 0) reserveAnnouncedLength(*sink);
  if (length > sink->limit - sink->body.size()) {
    sink->overflowed = true;
    return 0;
  }
  sink->body.insert(sink->body.end(), data, data + length);
  return length;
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

void checked(CURLcode code) {
  if (code != CURLE_OK) throw HttpError(HttpError::Kind::Other, "The HTTP client could not build the upload");
}

// A part's bytes as libcurl reads them: straight from the request, which outlives the transfer,
// so that a large upload is not copied once more. Seeking lets libcurl send it again after a
// redirect.
struct PartReader {
  const Bytes* data;
  std::size_t offset = 0;

  static std::size_t read(char* buffer, std::size_t size, std::size_t count, void* self) {
    auto* reader = static_cast<PartReader*>(self);
    const std::size_t n = std::min(size * count, reader->data->size() - reader->offset);
    std::copy_n(reader->data->data() + reader->offset, n, buffer);
    reader->offset += n;
    return n;
  }
  static int seek(void* self, curl_off_t offset, int origin) {
    auto* reader = static_cast<PartReader*>(self);
    if (origin != SEEK_SET || offset < 0 || static_cast<std::size_t>(offset) > reader->data->size())
      return CURL_SEEKFUNC_CANTSEEK;
    reader->offset = static_cast<std::size_t>(offset);
    return CURL_SEEKFUNC_OK;
  }
  static void free(void* self) { delete static_cast<PartReader*>(self); }
};

std::unique_ptr<curl_mime, MimeDeleter> buildMime(const CurlLibrary& curl, CURL* easy, const MultipartForm& form) {
  std::unique_ptr<curl_mime, MimeDeleter> mime(curl.mime_init(easy));
  if (!mime) checked(CURLE_OUT_OF_MEMORY);
  for (const auto& part : form.parts) {
    curl_mimepart* field = curl.mime_addpart(mime.get());
    if (!field) checked(CURLE_OUT_OF_MEMORY);
    checked(curl.mime_name(field, part.name.c_str()));
    auto reader = std::make_unique<PartReader>(PartReader{&part.data});
    checked(curl.mime_data_cb(field, static_cast<curl_off_t>(part.data.size()), &PartReader::read, &PartReader::seek,
                              &PartReader::free, reader.get()));
    reader.release();  // the part frees it
    if (!part.fileName.empty()) checked(curl.mime_filename(field, part.fileName.c_str()));
    if (!part.contentType.empty()) checked(curl.mime_type(field, part.contentType.c_str()));
  }
  return mime;
}

// The certificates curl trusts when it is given none: its built-in bundle file, read once. Setting
// a CA of our own replaces that file, so both go in together.
const std::string& systemCaBundle(CURL* handle) {
  static const std::string bundle = [handle] {
    char* path = nullptr;
    if (curlLibrary().easy_getinfo(handle, CURLINFO_CAINFO, &path) != CURLE_OK || path == nullptr) return std::string();
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }();
  return bundle;
}

// Every option the client sets is one it relies on (TLS checks, protocol limits, size caps), so
// a library that refuses one is not used at all.
template <typename Value>
void setOption(CURL* handle, CURLoption option, Value value) {
  if (curlLibrary().easy_setopt(handle, option, value) != CURLE_OK)
    throw HttpError(HttpError::Kind::Other, "The HTTP library refused a setting the client needs");
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlTimeouts timeouts) : timeouts_(timeouts) {}

// One request on its way through redirects: where it goes now, with which method, and whether
// it still carries its body (a 303, and a 301 or 302 after a POST, go on as a bodiless GET).
struct CurlHttpClient::Hop {
  std::string url;
  std::string method;
  bool withBody = true;
};

HttpResponse CurlHttpClient::send(const HttpRequest& request) {
  if (!isToken(request.method)) invalid("The request method is not valid");
  for (const auto& [name, value] : request.headers) {
    if (!isToken(name) || hasLineBreak(value)) invalid("A request header is not valid");
  }
  const CurlLibrary& curl = loadedCurl();
  std::unique_ptr<CURL, EasyDeleter> easy(curl.easy_init());
  if (!easy) throw HttpError(HttpError::Kind::Other, "The HTTP client could not be started");

  // Redirects are followed here rather than by curl, so that none leaves the origin the request
  // was meant for: a token, a password hash or a vault never goes to another server, and a
  // 307 or 308 never re-sends a body elsewhere. Leaving https for http leaves the origin too.
  const auto origin = httpOriginOf(request.url);
  Hop hop{request.url, request.method, true};
  for (int redirects = 0;; ++redirects) {
    HttpResponse response = perform(easy.get(), request, hop);
    if (!isFollowedRedirect(response.status)) return response;
    char* location = nullptr;
    curl.easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &location);
    if (location == nullptr) return response;
    if (redirects == kMaxRedirects) throw errorFor(CURLE_TOO_MANY_REDIRECTS, hop.url);
    if (!origin || httpOriginOf(location) != origin)
      throw HttpError(HttpError::Kind::Redirect,
                      "The server redirected the request to another address, which is not followed");
    hop = nextHop(hop, response.status, location);
  }
}

CurlHttpClient::Hop CurlHttpClient::nextHop(const Hop& hop, int status, std::string location) {
  const bool becomesGet = status == 303 || ((status == 301 || status == 302) && hop.method == "POST");
  if (!becomesGet) return {std::move(location), hop.method, hop.withBody};
  return {std::move(location), hop.method == "HEAD" ? "HEAD" : "GET", false};
}

HttpResponse CurlHttpClient::perform(CURL* handle, const HttpRequest& request, const Hop& hop) const {
  const CurlLibrary& curl = curlLibrary();
  curl.easy_reset(handle);  // keeps the connection, forgets the previous hop's options

  std::unique_ptr<curl_slist, ListDeleter> headerList;
  auto addHeader = [&](const std::string& line) {
    curl_slist* extended = curl.slist_append(headerList.get(), line.c_str());
    if (!extended) throw HttpError(HttpError::Kind::Other, "The HTTP client ran out of memory");
    (void)headerList.release();
    headerList.reset(extended);
  };
  bool hasContentType = false;
  for (const auto& [name, value] : request.headers) {
    const bool contentType = sameName(name, "Content-Type");
    if (contentType && !hop.withBody) continue;
    hasContentType = hasContentType || contentType;
    addHeader(name + ": " + value);
  }
  addHeader("Expect:");  // no 100-continue round trip before uploads

  setOption(handle, CURLOPT_URL, hop.url.c_str());
  setOption(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  setOption(handle, CURLOPT_FOLLOWLOCATION, 0L);
  setOption(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  setOption(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  trustCaFileOf(handle, hop.url);
  setOption(handle, CURLOPT_NOSIGNAL, 1L);
  setOption(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  setOption(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.total.count()));
  setOption(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  setOption(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(timeouts_.stalled.count()));
  setOption(handle, CURLOPT_ACCEPT_ENCODING, "");
  // An announced length over the limit is refused before any of the body is read; the sink
  // below catches answers that announce none, and what decompression makes of the bytes.
  setOption(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxAnswerBytes));

  std::unique_ptr<curl_mime, MimeDeleter> mime;
  const auto* form = hop.withBody ? std::get_if<MultipartForm>(&request.body) : nullptr;
  const auto* bytes = hop.withBody ? std::get_if<Bytes>(&request.body) : nullptr;
  if (form) {
    mime = buildMime(curl, handle, *form);
    setOption(handle, CURLOPT_MIMEPOST, mime.get());
  } else if (bytes) {
    setOption(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes->size()));
    setOption(handle, CURLOPT_POSTFIELDS, bytes->empty() ? "" : reinterpret_cast<const char*>(bytes->data()));
    if (!hasContentType) addHeader("Content-Type:");  // curl would otherwise claim a form
  } else if (hop.method == "POST" || hop.method == "PUT" || hop.method == "PATCH") {
    // A bodiless write still says "Content-Length: 0"; some servers refuse it otherwise.
    setOption(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
    setOption(handle, CURLOPT_POSTFIELDS, "");
    if (!hasContentType) addHeader("Content-Type:");
  }
  if (hop.method == "HEAD") {
    setOption(handle, CURLOPT_NOBODY, 1L);
  } else if (hop.method != "GET" && hop.method != "POST") {
    setOption(handle, CURLOPT_CUSTOMREQUEST, hop.method.c_str());
  }
  setOption(handle, CURLOPT_HTTPHEADER, headerList.get());

  HttpResponse response;
  BodySink sink{{}, request.maxAnswerBytes, false, handle};
  setOption(handle, CURLOPT_WRITEFUNCTION, collectBody);
  setOption(handle, CURLOPT_WRITEDATA, &sink);
  setOption(handle, CURLOPT_HEADERFUNCTION, collectHeader);
  setOption(handle, CURLOPT_HEADERDATA, &response.headers);

  if (const CURLcode code = curl.easy_perform(handle); code != CURLE_OK) {
    if (sink.overflowed || code == CURLE_FILESIZE_EXCEEDED)
      throw HttpError(HttpError::Kind::TooLarge, "The server's answer is too large");
    throw errorFor(code, hop.url);
  }
  response.body = std::move(sink.body);
  long status = 0;
  curl.easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  response.url = hop.url;
  return response;
}

// A CA file that cannot be used leaves its server unusable, with the reason, until it is fixed:
// the request is never sent with less verification, nor with the system store alone.
void CurlHttpClient::trustCaFileOf(CURL* handle, const std::string& url) const {
  if (!caFileLookup_) return;
  const auto caFile = caFileLookup_(url);
  if (!caFile) return;
  std::string bundle;
  try {
    bundle = systemCaBundle(handle) + "\n" + readCaFile(*caFile);
  } catch (const CaFileError& error) {
    throw HttpError(HttpError::Kind::Tls, std::string(error.what()) + " " + hostOf(url) +
                                              " cannot be reached until the file is fixed or another is chosen.");
  }
  curl_blob blob{bundle.data(), bundle.size(), CURL_BLOB_COPY};
  setOption(handle, CURLOPT_CAINFO_BLOB, &blob);
}

}  // namespace zandrel
