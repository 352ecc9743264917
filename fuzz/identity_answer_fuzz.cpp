// The identity endpoint's answers: prelogin, and the password grant with its two-step refusal,
// its remembered-device token, the protected user key and the access token's claims. The first
// byte picks the status the answer comes with; the rest is its body.
#include <unistd.h>

#include <filesystem>

#include "api/api_client.h"
#include "api/identity.h"
#include "fuzz_input.h"
#include "platform/clock.h"
#include "platform/memory_secret_store.h"
#include "platform/sqlite_storage.h"

using namespace zandrel;

namespace {

class CannedAnswer final : public HttpClient {
 public:
  HttpResponse send(const HttpRequest& /*request*/) override { return answer; }
  HttpResponse answer;
};

struct Client {
  Client()
      : dir(std::filesystem::temp_directory_path() / ("zandrel-fuzz-" + std::to_string(::getpid()))),
        storage((std::filesystem::create_directories(dir), dir)),
        api(http, storage, secrets, clock) {
    api.setServerUrl("https://vault.example");
  }
  ~Client() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  std::filesystem::path dir;
  CannedAnswer http;
  SqliteStorage storage;
  MemorySecretStore secrets;
  SystemClock clock;
  ApiClient api;
};

PreparedLogin fixedLogin() {
  PreparedLogin login;
  login.masterKey = Bytes(32, 7);
  login.serverHash = "hash";
  login.kdf = {0, 600000, std::nullopt, std::nullopt};
  return login;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Client client;
  static const PreparedLogin login = fixedLogin();
  if (size == 0) return 0;
  client.http.answer.status = data[0] < 128 ? 200 : 400;
  client.http.answer.body.assign(data + 1, data + size);
  try {
    (void)client.api.prelogin("fuzz@example.test");
  } catch (const std::exception&) {
  }
  try {
    (void)api::loginWithPassword(client.api, "https://vault.example", "fuzz@example.test", "", &login, std::nullopt);
  } catch (const std::exception&) {
  }
  return 0;
}
