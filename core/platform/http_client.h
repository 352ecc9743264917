#pragma once
// The HTTP service the core talks to servers through. The host's implementation is libcurl
// (CurlHttpClient); tests wrap it to count or reshape traffic. Bodies are wiping byte buffers
// because they carry tokens, password hashes and whole vaults.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "crypto/bytes.h"

namespace zandrel {

// Ordered, because the wire order of some headers is part of what a server sees.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct MultipartPart {
  std::string name;
  std::string fileName;
  std::string contentType;
  Bytes data;
};

// A multipart/form-data body; the HTTP layer picks the boundary and sets its Content-Type.
struct MultipartForm {
  std::vector<MultipartPart> parts;
};

using HttpBody = std::variant<std::monostate, Bytes, MultipartForm>;

// How much of an answer is read before it is refused: a server, or whoever stands in for it,
// must not be able to fill the memory. A whole vault is the largest answer a server has reason
// to send; everything else that is read as JSON is small.
inline constexpr std::size_t kJsonAnswerLimit = std::size_t{16} << 20;
inline constexpr std::size_t kSyncAnswerLimit = std::size_t{256} << 20;

struct HttpRequest {
  std::string method;
  std::string url;
  HttpHeaders headers;
  HttpBody body;
  std::size_t maxAnswerBytes = kJsonAnswerLimit;
};

struct HttpResponse {
  int status = 0;
  std::string url;  // after redirects
  HttpHeaders headers;
  Bytes body;

  // First header of that name, compared without letter case.
  std::optional<std::string> header(std::string_view name) const;
};

// The server could not be asked at all. The message is a plain sentence for the user and never
// holds anything from the request.
class HttpError : public std::runtime_error {
 public:
  enum class Kind { Connect, Tls, Timeout, InvalidRequest, Redirect, TooLarge, Other };
  HttpError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Blocking; safe to call from several threads at once. Any HTTP status is a response;
  // only a failure to get one throws HttpError.
  virtual HttpResponse send(const HttpRequest& request) = 0;
};

}  // namespace zandrel
