#pragma once
// The one way to talk to the account's server: server address, device identity, bearer tokens
// with their renewal, the retry after a 401, and turning failures into ApiError. Calls block and
// may come from any number of worker threads at once; a token renewal is shared by everyone who
// needs it while it runs.
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "api/account_record.h"
#include "api/api_error.h"
#include "api/device_info.h"
#include "api/json.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/secret_store.h"
#include "platform/storage.h"

namespace zandrel {

// The active account as its calls need it: its tokens and the server they were issued by. Tokens
// go to that server only, never to the one the sign-in screens point at.
struct AccountSession {
  std::string userId;
  std::string serverUrl;
  Tokens tokens;
};

// The store's hooks into the active account's tokens; the client never reads storage for them.
// They run on the calling worker thread and must not make authenticated calls themselves: a
// renewal waits for them.
struct TokenStore {
  std::function<std::optional<AccountSession>()> get;
  // Replaces the tokens of the account `userId` (which may no longer be the active one) and
  // persists them; nothing when that account is gone.
  std::function<void(const std::string& userId, const Tokens&)> set;
  // A renewal for `userId` was refused: tell the user the session expired and log it out.
  std::function<void(const std::string& userId)> onAuthFailure;
};

struct RequestOptions {
  bool auth = true;
  std::optional<Json> body;          // sent as JSON text
  std::optional<Bytes> jsonText;     // a JSON body already written, for bodies too large for a tree
  std::optional<MultipartForm> raw;  // sent as it is
  HttpHeaders headers;
  std::size_t maxAnswerBytes = kJsonAnswerLimit;
};

// Options for an authenticated call carrying a JSON body.
inline RequestOptions jsonBody(Json body) {
  RequestOptions options;
  options.body = std::move(body);
  return options;
}

inline RequestOptions withoutAuth(RequestOptions options) {
  options.auth = false;
  return options;
}

struct PreloginResult {
  KdfConfig kdf;
  std::optional<std::string> salt;  // read and not used: the salt is the account e-mail
};

struct ApiClientConfig {
  std::string builtInServerUrl;  // non-empty: the only server this installation uses
  std::string platformName = "linux";
  // A CA file for the server for this run only, in place of the stored one (--ca-file).
  std::optional<std::filesystem::path> caFile;
};

class ApiClient {
 public:
  ApiClient(HttpClient& http, Storage& storage, SecretStore& secrets, const Clock& clock, ApiClientConfig config = {});

  void setTokenStore(TokenStore tokenStore);

  // The server of the sign-in and registration screens.
  std::string serverUrl() const;
  void setServerUrl(std::string_view text);
  bool hasBuiltInServer() const { return !builtInServerUrl_.empty(); }
  std::string webVaultUrl(const std::optional<std::string>& activeAccountServerUrl) const;
  // The active account's server, for what belongs to the account but carries no token (icons,
  // downloads, the server's version); the sign-in server while no account is active.
  std::string accountServerUrl();

  // The CA file trusted for the sign-in server besides the system's: this run's, else the one
  // stored for that server.
  std::optional<std::filesystem::path> serverCaFile() const;
  // Whether the CA file is this run's (--ca-file), which the stored one cannot replace.
  bool serverCaFileIsForThisRun() const { return runCaFile_.has_value(); }
  // Stores the CA file for the server at `serverUrl` once it reads as a PEM bundle (CaFileError
  // otherwise, and the stored one stays); an empty path removes it. Each server keeps its own, so
  // an authority chosen for one server is never trusted for another. Refused while this run has
  // its own.
  void setServerCaFile(const std::filesystem::path& path, std::string_view serverUrl);
  // The CA file for a request to `url`: this run's, when `url` is on the sign-in server or the
  // active account's server; else the one stored for `url`'s own server; none for anywhere else.
  std::optional<std::filesystem::path> caFileFor(std::string_view url);

  const DeviceInfo& deviceInfo();
  HttpHeaders deviceHeaders();

  // Sends one call and returns its parsed answer (null for an empty body). A target starting
  // with "http" is used as it is, anything else is appended to the server: the active account's
  // for an authenticated call, the sign-in server otherwise. An authenticated call to an address
  // outside the account's server is refused before anything is sent.
  Json request(std::string_view method, std::string_view target, RequestOptions options = {});
  // The same, returning the answer's text unparsed (for answers kept as they came).
  std::string requestText(std::string_view method, std::string_view target, RequestOptions options = {});

  // Renews the tokens through the refresh grant, or waits for the renewal already running.
  void refreshTokens();

  PreloginResult prelogin(std::string_view email);
  // The password grant. Throws TwoFactorRequired when the server asks for a second factor.
  Json requestPasswordToken(std::string_view email, std::string_view serverHash,
                            const std::optional<TwoFactorAnswer>& answer);

  HttpClient& http() { return http_; }

 private:
  // Spends `options`: an upload's body moves into the request, so a large file is held once.
  HttpResponse send(std::string_view method, std::string_view target, RequestOptions&& options);
  std::optional<AccountSession> currentSession();
  // The session of the account `userId`, refused as "Not logged in" when it is no longer active.
  AccountSession sessionOf(const std::string& userId);
  TokenStore hooks();
  // Renews unless the tokens have changed since `staleAccessToken` was read and are still fresh:
  // then someone else's renewal already did the work.
  void refreshTokensReplacing(const std::optional<SecureString>& staleAccessToken);
  void performRefresh();
  std::string signInUrl(std::string_view target) const;
  std::optional<std::filesystem::path> storedCaFileFor(std::string_view url) const;

  HttpClient& http_;
  Storage& storage_;
  SecretStore& secrets_;
  const Clock& clock_;
  std::string builtInServerUrl_;
  std::string platformName_;
  std::optional<std::filesystem::path> runCaFile_;

  std::mutex tokenStoreMutex_;
  TokenStore tokenStore_;

  std::once_flag deviceOnce_;
  DeviceInfo device_;

  std::mutex refreshMutex_;
  std::shared_future<void> refreshInFlight_;
};

}  // namespace zandrel
