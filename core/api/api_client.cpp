/*
 * Sends the client's HTTP calls to the sign-in server or the active account's server and keeps
 * that account's access token fresh. request and requestText go through send, which picks the
 * address, adds device and bearer headers, and renews before the call or once after a 401. A
 * renewal reads the session through the token store hooks, posts the refresh grant, and hands the
 * new tokens back to the hooks before waiting threads continue. The password grant and the renewal
 * post straight to the HTTP client. The same object picks the CA file for a url and keeps the
 * device identifier in storage.
 */
#include "api/api_client.h"

#include <algorithm>
#include <cctype>

#include "api/form_encoding.h"
#include "api/jwt.h"
#include "api/response_body.h"
#include "api/server_url.h"
#include "api/storage_keys.h"
#include "crypto/encoding.h"
#include "crypto/master_key.h"
#include "crypto/random.h"
#include "platform/ca_file.h"
#include "platform/padded_text.h"
#include "platform/url_origin.h"

namespace zandrel {

namespace {

constexpr std::string_view TOKEN_PATH = "/identity/connect/token";
constexpr std::string_view FORM_CONTENT_TYPE = "application/x-www-form-urlencoded; charset=utf-8";
constexpr std::string_view JSON_CONTENT_TYPE = "application/json; charset=utf-8";

bool isSuccess(int status) { return status >= 200 && status <= 299; }

// Used when the answer holds no message of its own: "Request failed" with status 503 reads
// "Request failed (503)".
std::string statusFallback(std::string_view prefix, int status) {
  return std::string(prefix) + " (" + std::to_string(status) + ")";
}

// Replaces rather than adds, and compares names without regard to case, so "content-type" already
// in the list gives way to "Content-Type". The resend in send depends on this: the renewed bearer
// header takes the place of the old one.
void setHeader(HttpHeaders& headers, std::string_view name, std::string value) {
  const auto sameName = [&](const auto& header) {
    return std::ranges::equal(header.first, name,
                              [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
  };
  std::erase_if(headers, sameName);
  headers.emplace_back(std::string(name), std::move(value));
}

std::string bodyText(const HttpResponse& response) {
  return paddedText(reinterpret_cast<const char*>(response.body.data()), response.body.size());
}

// Callers pass the normalised e-mail; otherwise a token stored under one spelling would not be
// found or removed under another.
SecretId twoFactorSecret(std::string_view email) {
  return {std::string(secret_kind::TwoFactorToken), std::string(email)};
}

// `url` is the server's own address or lies below it. The server address has no trailing slash,
// so "https://vault.example" does not take in "https://vault.example.evil".
bool isOnServer(std::string_view url, std::string_view server) {
  if (server.empty() || !url.starts_with(server)) return false;
  const std::string_view rest = url.substr(server.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?';
}

// Where an authenticated call goes: the account's own server, whatever the sign-in screens point at.
std::string accountUrl(const AccountSession& session, std::string_view target) {
  if (session.serverUrl.empty()) throw ApiError("This account has no server address. Log out and log in again.", 401);
  if (!target.starts_with("http")) return session.serverUrl + std::string(target);
  if (!isOnServer(target, session.serverUrl))
    throw std::runtime_error("Refused to send this account's sign-in to a server other than its own");
  return std::string(target);
}

}  // namespace

ApiClient::ApiClient(HttpClient& http, Storage& storage, SecretStore& secrets, const Clock& clock,
                     ApiClientConfig config)
    : http_(http),
      storage_(storage),
      secrets_(secrets),
      clock_(clock),
      builtInServerUrl_(normalizeServerUrl(config.builtInServerUrl)),
      platformName_(std::move(config.platformName)),
      runCaFile_(std::move(config.caFile)) {}

void ApiClient::setTokenStore(TokenStore tokenStore) {
  std::lock_guard lock(tokenStoreMutex_);
  tokenStore_ = std::move(tokenStore);
}

// Returns a copy, so the lock is already released when a hook runs. A slow hook then holds up no
// other reader, and a hook may itself call setTokenStore without a deadlock.
TokenStore ApiClient::hooks() {
  std::lock_guard lock(tokenStoreMutex_);
  return tokenStore_;
}

// With no hook installed this reads as no active account, which authenticated calls report as "Not
// logged in".
std::optional<AccountSession> ApiClient::currentSession() {
  const auto get = hooks().get;
  return get ? get() : std::nullopt;
}

AccountSession ApiClient::sessionOf(const std::string& userId) {
  auto session = currentSession();
  // Another account became active meanwhile: its tokens must not finish this account's call.
  if (!session || session->userId != userId) throw ApiError("Not logged in", 401);
  return std::move(*session);
}

// An account without a server address falls back to the sign-in server here, whereas accountUrl
// refuses it, because that path carries the account's tokens.
std::string ApiClient::accountServerUrl() {
  const auto session = currentSession();
  return session && !session->serverUrl.empty() ? session->serverUrl : serverUrl();
}

// A built-in address wins over the stored one, and an unreadable storage counts as no address
// chosen.
std::string ApiClient::serverUrl() const {
  if (!builtInServerUrl_.empty()) return builtInServerUrl_;
  try {
    return storage_.get(storage_key::ServerUrl).value_or("");
  } catch (const StorageError&) {
    return "";
  }
}

void ApiClient::setServerUrl(std::string_view text) { storage_.set(storage_key::ServerUrl, normalizeServerUrl(text)); }

std::string ApiClient::webVaultUrl(const std::optional<std::string>& activeAccountServerUrl) const {
  if (activeAccountServerUrl && !activeAccountServerUrl->empty()) return *activeAccountServerUrl;
  return serverUrl();
}

namespace {

// The stored CA file of one server, under its origin.
std::optional<std::string> serverCaFileKey(std::string_view serverUrl) {
  const auto origin = httpOriginOf(serverUrl);
  if (!origin) return std::nullopt;
  return std::string(storage_key::ServerCaFile) + "." + origin->toString();
}

}  // namespace

std::optional<std::filesystem::path> ApiClient::storedCaFileFor(std::string_view url) const {
  const auto key = serverCaFileKey(url);
  if (!key) return std::nullopt;
  try {
    const auto stored = storage_.get(*key);
    if (!stored || stored->empty()) return std::nullopt;
    return std::filesystem::path(*stored);
  } catch (const StorageError&) {
    return std::nullopt;
  }
}

std::optional<std::filesystem::path> ApiClient::serverCaFile() const {
  if (runCaFile_) return runCaFile_;
  return storedCaFileFor(serverUrl());
}

void ApiClient::setServerCaFile(const std::filesystem::path& path, std::string_view serverUrl) {
  // A stored choice would look in force while this run's file silently stood in for it.
  if (runCaFile_)
    throw CaFileError("The CA file " + runCaFile_->string() +
                      " was given with --ca-file for this run; start Zandrel without it to change the stored one.");
  // The key comes from the normalised address, and lookups reduce a full request url to its origin
  // too, so a file stored for the server is found again for any path on it.
  const auto key = serverCaFileKey(normalizeServerUrl(serverUrl));
  if (!key) throw CaFileError("A CA file can only be kept for an http or https server address.");
  if (path.empty()) {
    storage_.remove(*key);
    return;
  }
  // Reading comes first because it throws on an unusable file, before the stored choice is
  // overwritten. The path is then made absolute so that it still resolves when a later run starts
  // in another working directory.
  readCaFile(path);
  storage_.set(*key, std::filesystem::absolute(path).string());
}

std::optional<std::filesystem::path> ApiClient::caFileFor(std::string_view url) {
  const auto origin = httpOriginOf(url);
  if (!origin) return std::nullopt;
  // origin is known to hold a value here, so an unset or non-HTTP server address, which yields
  // none, can never match it.
  if (runCaFile_ && (origin == httpOriginOf(serverUrl()) || origin == httpOriginOf(accountServerUrl())))
    return runCaFile_;
  return storedCaFileFor(url);
}

const DeviceInfo& ApiClient::deviceInfo() {
  // Threads arriving together wait for one initialisation, so they cannot each make an identifier.
  // If storage throws, the flag stays unset and the next call tries again. Afterwards device_ is
  // only read, which is why a reference can be handed out without a lock.
  std::call_once(deviceOnce_, [this] {
    // The identifier is made once per installation and kept for good, also across logouts.
    auto identifier = storage_.get(storage_key::DeviceId);
    if (!identifier) {
      identifier = randomUuid();
      storage_.set(storage_key::DeviceId, *identifier);
    }
    device_.identifier = *identifier;
    device_.type = 8;
    device_.clientName = "desktop";
    device_.name = platformName_;
  });
  return device_;
}

HttpHeaders ApiClient::deviceHeaders() { return deviceHeadersFor(deviceInfo()); }

std::string ApiClient::signInUrl(std::string_view target) const {
  if (target.starts_with("http")) return std::string(target);
  return serverUrl() + std::string(target);
}

// Header order matters: the defaults come first, then the device headers, then the caller's, each
// replacing an earlier one of the same name. Authorization and a JSON Content-Type are set last,
// so a caller's header cannot override them.
HttpResponse ApiClient::send(std::string_view method, std::string_view target, RequestOptions&& options) {
  HttpRequest request{std::string(method), {}, {{"Accept", "application/json"}}, {}, options.maxAnswerBytes};
  for (auto& header : deviceHeaders()) setHeader(request.headers, header.first, std::move(header.second));
  for (const auto& [name, value] : options.headers) setHeader(request.headers, name, value);

  std::optional<AccountSession> session;
  if (options.auth) {
    session = currentSession();
    if (!session) throw ApiError("Not logged in", 401);
    request.url = accountUrl(*session, target);
    // Renewing ahead of time spares a round trip that would end in 401. The session is then read
    // again, since the renewal changes the store's tokens and not this copy.
    if (accessTokenNeedsRefresh(session->tokens.accessToken, clock_.nowMs())) {
      refreshTokensReplacing(session->tokens.accessToken);
      session = sessionOf(session->userId);
    }
    setHeader(request.headers, "Authorization", "Bearer " + std::string(session->tokens.accessToken));
  } else {
    request.url = signInUrl(target);
  }

  // The first body present wins, in the order body, jsonText, raw. A raw form gets no Content-Type
  // here.
  if (options.body) {
    request.body = bytesOf(options.body->dump());
    setHeader(request.headers, "Content-Type", std::string(JSON_CONTENT_TYPE));
  } else if (options.jsonText) {
    request.body = *options.jsonText;
    setHeader(request.headers, "Content-Type", std::string(JSON_CONTENT_TYPE));
  } else if (options.raw) {
    request.body = std::move(*options.raw);
  }

  HttpResponse response = http_.send(request);
  // Calls without auth have no session, so their 401 goes back to the caller as it is. The resend
  // reuses the same request, whose body is still whole because the first send did not take it.
  if (response.status == 401 && session) {
    // One renewal and one resend; whatever the second answer is, it is final.
    refreshTokensReplacing(session->tokens.accessToken);
    session = sessionOf(session->userId);
    setHeader(request.headers, "Authorization", "Bearer " + std::string(session->tokens.accessToken));
    response = http_.send(request);
  }
  // The header held the bearer token; wipe what we can reach.
  for (auto& [name, value] : request.headers) std::fill(value.begin(), value.end(), '\0');
  return response;
}

Json ApiClient::request(std::string_view method, std::string_view target, RequestOptions options) {
  const HttpResponse response = send(method, target, std::move(options));
  Json body = readResponseBody(response);
  if (!isSuccess(response.status)) {
    // The message has to be built before the body is moved into the exception.
    std::string message = errorMessageFrom(body, statusFallback("Request failed", response.status));
    throw ApiError(message, response.status, std::move(body));
  }
  return body;
}

std::string ApiClient::requestText(std::string_view method, std::string_view target, RequestOptions options) {
  const HttpResponse response = send(method, target, std::move(options));
  if (!isSuccess(response.status)) {
    Json body = readResponseBody(response);
    std::string message = errorMessageFrom(body, statusFallback("Request failed", response.status));
    throw ApiError(message, response.status, std::move(body));
  }
  return bodyText(response);
}

void ApiClient::refreshTokens() { refreshTokensReplacing(std::nullopt); }

// One thread leads and performs the renewal; the others wait on the same shared future. Example:
// two calls get a 401 with token A. The first renews to B. If the second arrives during that
// renewal it waits; if it arrives later it finds B, different from A and fresh, and returns
// without another renewal.
void ApiClient::refreshTokensReplacing(const std::optional<SecureString>& staleAccessToken) {
  std::promise<void> outcome;
  std::shared_future<void> flight;
  bool leader = false;
  {
    std::lock_guard lock(refreshMutex_);
    if (refreshInFlight_.valid()) {
      flight = refreshInFlight_;
    } else {
      if (staleAccessToken) {
        // Runs the get hook while refreshMutex_ is held, so that hook must not start a renewal: it
        // would block on the same mutex.
        const auto session = currentSession();
        if (session && session->tokens.accessToken != *staleAccessToken &&
            !accessTokenNeedsRefresh(session->tokens.accessToken, clock_.nowMs()))
          return;
      }
      flight = outcome.get_future().share();
      refreshInFlight_ = flight;
      leader = true;
    }
  }
  // The network call runs outside the lock so that others can join. Failure goes into the future
  // as well, so the leader and every waiter rethrow the same error from flight.get().
  if (leader) {
    try {
      performRefresh();
      outcome.set_value();
    } catch (...) {
      outcome.set_exception(std::current_exception());
    }
    // Cleared only after the outcome is set. Waiters hold their own copy of the future, and the
    // next renewal starts afresh even after a failure.
    std::lock_guard lock(refreshMutex_);
    refreshInFlight_ = {};
  }
  flight.get();
}

void ApiClient::performRefresh() {
  const auto session = currentSession();
  if (!session) throw ApiError("Not logged in", 401);
  const DeviceInfo& device = deviceInfo();
  // Posted directly and not through send: an authenticated send could ask for a renewal and then
  // wait for the very one it is part of.
  HttpRequest request{"POST", accountUrl(*session, TOKEN_PATH), {{"Content-Type", std::string(FORM_CONTENT_TYPE)}}, {}};
  for (auto& header : deviceHeaders()) request.headers.push_back(std::move(header));
  request.body = formUrlEncode({{"grant_type", "refresh_token"},
                                {"client_id", device.clientName},
                                {"refresh_token", session->tokens.refreshToken}});

  const HttpResponse response = http_.send(request);
  Json body = readResponseBody(response);
  if (!isSuccess(response.status)) {
    // Any refusal ends the session, whatever its status: the refresh token is no longer good.
    if (const auto onAuthFailure = hooks().onAuthFailure) onAuthFailure(session->userId);
    std::string message = errorMessageFrom(body, "Session expired");
    throw ApiError(message, response.status, std::move(body));
  }
  const Json* access = body.is_object() ? firstPresent(body, {"access_token"}) : nullptr;
  if (!access || !access->is_string()) throw ApiError("Session expired", response.status, std::move(body));
  Tokens renewed;
  renewed.accessToken = SecureString(access->get_ref<const std::string&>());
  const Json* refresh = firstPresent(body, {"refresh_token"});
  // A server may renew only the access token; the current refresh token is then kept, as storing
  // an empty one would end the session at the next renewal.
  renewed.refreshToken = refresh && refresh->is_string() ? SecureString(refresh->get_ref<const std::string&>())
                                                         : session->tokens.refreshToken;
  // The user id is the one read at the start, so a switch of account during the call cannot put
  // these tokens on the other account.
  if (const auto set = hooks().set) set(session->userId, renewed);
}

PreloginResult ApiClient::prelogin(std::string_view email) {
  RequestOptions options;
  options.auth = false;
  options.body = Json{{"email", email}};
  const Json body = request("POST", "/identity/accounts/prelogin", std::move(options));
  PreloginResult result;
  // Missing numbers fall back to kdf 0 and 600000 iterations; memory and parallelism stay empty.
  result.kdf.kdf = intValue(firstPresent(body, {"kdf", "Kdf"})).value_or(0);
  result.kdf.kdfIterations = intValue(firstPresent(body, {"kdfIterations", "KdfIterations"})).value_or(600000);
  result.kdf.kdfMemory = intValue(firstPresent(body, {"kdfMemory", "KdfMemory"}));
  result.kdf.kdfParallelism = intValue(firstPresent(body, {"kdfParallelism", "KdfParallelism"}));
  if (const Json* salt = firstPresent(body, {"salt", "Salt"}); salt && salt->is_string())
    result.salt = salt->get<std::string>();
  return result;
}

Json ApiClient::requestPasswordToken(std::string_view email, std::string_view serverHash,
                                     const std::optional<TwoFactorAnswer>& answer) {
  const DeviceInfo& device = deviceInfo();
  const std::string rememberedFor = normalizeEmail(email);
  // A fresh answer from the user takes precedence, so the remembered token is looked up only
  // without one. It is sent as provider 5, Remember in TwoFactorProviderType.
  const std::optional<SecureString> remembered = answer ? std::nullopt : secrets_.get(twoFactorSecret(rememberedFor));
  const std::string deviceType = std::to_string(device.type);

  FormFields fields = {{"grant_type", "password"},
                       {"username", email},
                       {"password", serverHash},
                       {"scope", "api offline_access"},
                       {"client_id", device.clientName},
                       {"deviceType", deviceType},
                       {"deviceIdentifier", device.identifier},
                       {"deviceName", device.name}};
  const std::string provider = answer ? std::to_string(answer->provider) : "5";
  if (answer) {
    fields.insert(fields.end(), {{"twoFactorToken", answer->token},
                                 {"twoFactorProvider", provider},
                                 {"twoFactorRemember", answer->remember ? "1" : "0"}});
  } else if (remembered) {
    fields.insert(fields.end(),
                  {{"twoFactorToken", *remembered}, {"twoFactorProvider", provider}, {"twoFactorRemember", "0"}});
  }

  HttpRequest request{"POST",
                      serverUrl() + std::string(TOKEN_PATH),
                      {{"Content-Type", std::string(FORM_CONTENT_TYPE)},
                       {"Accept", "application/json"},
                       {"Auth-Email", toBase64Url(utf8Encode(email))}},
                      formUrlEncode(fields)};
  for (auto& header : deviceHeaders()) request.headers.push_back(std::move(header));

  const HttpResponse response = http_.send(request);
  Json body = readResponseBody(response);
  if (!isSuccess(response.status)) {
    const Json* providers2 = firstPresent(body, {"TwoFactorProviders2", "twoFactorProviders2"});
    const Json* providers = firstPresent(body, {"TwoFactorProviders", "twoFactorProviders"});
    if (providers || providers2) {
      // The server no longer accepts the remembered token; sending it again would only fail again.
      if (remembered) secrets_.remove(twoFactorSecret(rememberedFor));
      std::vector<int> offered;
      // Accepts numbers and numeric text, so 1 and "1" both give 1; text that is not a number is
      // skipped.
      const auto addProvider = [&](const Json& entry) {
        if (const auto number = intValue(&entry)) {
          offered.push_back(*number);
        } else if (entry.is_string()) {
          try {
            offered.push_back(std::stoi(entry.get<std::string>()));
          } catch (const std::exception&) {
          }
        }
      };
      if (providers && providers->is_array()) {
        for (const auto& entry : *providers) addProvider(entry);
      } else if (providers2 && providers2->is_object()) {
        // Without a provider array, the numbers come from the keys of the details object: {"1":
        // {...}} offers provider 1.
        for (const auto& [key, value] : providers2->items()) addProvider(Json(key));
      }
      throw TwoFactorRequired(std::move(offered), providers2 && providers2->is_object() ? *providers2 : Json::object());
    }
    std::string message = errorMessageFrom(body, "Login failed");
    throw ApiError(message, response.status, std::move(body));
  }
  // Kept under the normalised e-mail, so the next password login for this address can send it in
  // place of a code.
  if (const Json* rememberToken = firstPresent(body, {"TwoFactorToken"}); rememberToken && rememberToken->is_string())
    secrets_.put(twoFactorSecret(rememberedFor), rememberToken->get_ref<const std::string&>());
  return body;
}

}  // namespace zandrel
