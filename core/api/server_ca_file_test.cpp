// Which requests the server's CA file applies to, and what is stored for it.
#include <gtest/gtest.h>

#include <fstream>

#include "api/api_client.h"
#include "platform/ca_file.h"
#include "platform/curl_http_client.h"
#include "platform/memory_secret_store.h"
#include "platform/sqlite_storage.h"
#include "testsupport/manual_clock.h"
#include "testsupport/temp_dir.h"
#include "testsupport/test_ca.h"

namespace zandrel {
namespace {

// Checks which URLs a server's CA file applies to, using an ApiClient over real SQLite storage in
// a temporary directory. Every call of `client()` builds a new ApiClient over the same storage and
// secrets, so a later one stands for the next start of the program and sees just what was stored.
// No test sends a request; they ask `caFileFor` and `serverCaFile` which file would be used.
class ServerCaFile : public ::testing::Test {
 protected:
  static constexpr const char* kServer = "https://vault.example.org";

  void SetUp() override {
    // A fatal failure inside a helper only returns from that helper; the macro makes it end SetUp
    // too.
    ASSERT_NO_FATAL_FAILURE(test::makeTestCa(caFile));
    ASSERT_NO_FATAL_FAILURE(test::makeTestCa(otherCaFile));
    std::ofstream(notPem) << "not a certificate\n";
  }

  ApiClient client(std::optional<std::filesystem::path> runCaFile = std::nullopt) {
    ApiClientConfig config;
    config.caFile = std::move(runCaFile);
    return ApiClient(http, storage, secrets, clock, std::move(config));
  }

  // Declared first because the paths and the storage are initialised from it, in declaration
  // order; destruction runs in reverse, so the storage goes before the directory.
  test::TempDir dir;
  std::filesystem::path caFile = dir.path() / "ca.pem";
  std::filesystem::path otherCaFile = dir.path() / "other-ca.pem";
  std::filesystem::path notPem = dir.path() / "notes.txt";
  SqliteStorage storage{dir.path()};
  CurlHttpClient http;
  MemorySecretStore secrets;
  test::ManualClock clock;
};

TEST_F(ServerCaFile, AppliesToTheServerOnlyAndIsKeptAcrossStarts) {
  ApiClient api = client();
  api.setServerUrl("https://vault.example.org:8443");
  EXPECT_EQ(api.caFileFor("https://vault.example.org:8443/api/sync"), std::nullopt);
  api.setServerCaFile(caFile, "https://vault.example.org:8443");
  // Another server's authority is kept for that server alone.
  api.setServerCaFile(otherCaFile, "https://other.example.org");

  // A match needs the same scheme, host and port, with the host's case ignored. The third address
  // has no port and so means 443, not 8443; text that is no URL matches nothing.
  const struct {
    const char* url;
    bool trusted;
  } cases[] = {
      {"https://vault.example.org:8443/identity/connect/token", true},
      {"https://VAULT.example.org:8443/", true},
      {"https://vault.example.org/", false},
      {"http://vault.example.org:8443/", false},
      {"https://icons.example.org:8443/x.png", false},
      {"not a url", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(api.caFileFor(c.url), c.trusted ? std::optional(caFile) : std::nullopt) << c.url;
  }
  EXPECT_EQ(api.caFileFor("https://other.example.org/api/sync"), otherCaFile);
  // A fresh client finds both the chosen server and its file in storage.
  EXPECT_EQ(client().serverCaFile(), caFile);
  api.setServerUrl("https://other.example.org");
  EXPECT_EQ(api.serverCaFile(), otherCaFile);
}

TEST_F(ServerCaFile, AnUnusableFileIsRefusedAndTheStoredOneStays) {
  ApiClient api = client();
  api.setServerUrl(kServer);
  api.setServerCaFile(caFile, kServer);
  EXPECT_THROW(api.setServerCaFile(notPem, kServer), CaFileError);
  EXPECT_THROW(api.setServerCaFile(dir.path() / "missing.pem", kServer), CaFileError);
  EXPECT_EQ(api.serverCaFile(), caFile);
  // An empty path removes the stored file instead of being checked as one.
  api.setServerCaFile("", kServer);
  EXPECT_EQ(api.serverCaFile(), std::nullopt);
}

TEST_F(ServerCaFile, TheRunsFileStandsInForTheStoredOne) {
  client().setServerUrl(kServer);
  client().setServerCaFile(caFile, kServer);
  // Not checked here: an unusable file is reported with each request it would serve.
  ApiClient forThisRun = client(notPem);
  EXPECT_EQ(forThisRun.serverCaFile(), notPem);
  EXPECT_TRUE(forThisRun.serverCaFileIsForThisRun());
  // While a run's file is in force even removal is refused, and the stored entry is untouched, as
  // the next client shows.
  EXPECT_THROW(forThisRun.setServerCaFile("", kServer), CaFileError);
  EXPECT_EQ(client().serverCaFile(), caFile);
  EXPECT_FALSE(client().serverCaFileIsForThisRun());
}

}  // namespace
}  // namespace zandrel
