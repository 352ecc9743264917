/*
 * Lets tests drive an ApiClient end to end and watch its token handling. login signs in through
 * the real API and hands the tokens to signIn; from then on the client reads, replaces and drops
 * them through the hooks, which share tokens_ with the test under mutex_. Counters and recorded
 * requests show how many renewals, token writes and refusals took place.
 */
#pragma once
// One ApiClient wired to a fresh devserver through real libcurl, a real SQLite file and an
// in-memory secret store, with token hooks that behave like the store's.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "api/api_client.h"
#include "api/identity.h"
#include "platform/memory_secret_store.h"
#include "platform/sqlite_storage.h"
#include "testsupport/cheap_kdf.h"
#include "testsupport/devserver_fixture.h"
#include "testsupport/manual_clock.h"
#include "testsupport/recording_http_client.h"
#include "testsupport/temp_dir.h"

namespace zandrel::test {

class ApiHarness {
 public:
  // The one account the harness holds tokens for; the tests never look at its id.
  static constexpr const char* kUserId = "harness-account";

  explicit ApiHarness(DevServerOptions options = {})
      : server(options), storage(dir.path()), http(server.http()), client(http, storage, secrets, clock) {
    client.setServerUrl(server.baseUrl());
    client.setTokenStore(TokenStore{[this]() -> std::optional<AccountSession> {
                                      std::lock_guard lock(mutex_);
                                      if (!tokens_) return std::nullopt;
                                      return AccountSession{kUserId, server.baseUrl(), *tokens_};
                                    },
                                    [this](const std::string&, const Tokens& renewed) {
                                      std::lock_guard lock(mutex_);
                                      // A renewal that finishes after signOut must not bring the
                                      // tokens back, yet it still counts in tokenWrites.
                                      if (tokens_) tokens_ = renewed;
                                      ++tokenWrites;
                                    },
                                    [this](const std::string&) {
                                      std::lock_guard lock(mutex_);
                                      // A refused renewal signs the harness out, so later
                                      // authenticated calls fail as "Not logged in".
                                      tokens_.reset();
                                      ++authFailures;
                                    }});
  }

  void registerUser(const std::string& email, const std::string& password) {
    api::registerAccount(client, {email, "Test User", password, "", kCheapServerKdf});
  }

  api::LoginResult login(const std::string& email, const std::string& password) {
    auto result = api::loginWithPassword(client, server.baseUrl(), email, password, nullptr, std::nullopt);
    signIn(*result.account.tokens);
    return result;
  }

  void signIn(const Tokens& tokens) {
    std::lock_guard lock(mutex_);
    tokens_ = tokens;
  }
  void signOut() {
    std::lock_guard lock(mutex_);
    tokens_.reset();
  }
  std::optional<Tokens> tokens() {
    std::lock_guard lock(mutex_);
    return tokens_;
  }
  // Both grants post to the same path, so the body decides. This relies on grant_type being the
  // first form field.
  std::size_t refreshRequests() const {
    std::size_t count = 0;
    for (const auto& request : http.matching("POST", "/identity/connect/token"))
      count += bodyTextOf(request).starts_with("grant_type=refresh_token") ? 1 : 0;
    return count;
  }

  // Declaration order matters: members are built from top to bottom and destroyed in reverse. The
  // client holds references to storage, secrets, clock and http, so it must come after them, just
  // as storage needs dir and http needs server.
  TempDir dir;
  DevServer server;
  SqliteStorage storage;
  MemorySecretStore secrets;
  ManualClock clock;
  RecordingHttpClient http;
  ApiClient client;
  std::atomic<int> tokenWrites{0};
  std::atomic<int> authFailures{0};

 private:
  std::mutex mutex_;
  std::optional<Tokens> tokens_;
};

}  // namespace zandrel::test
