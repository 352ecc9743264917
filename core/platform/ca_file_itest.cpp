// A server whose certificate comes from a private authority, reached with and without its CA file,
// and CA files that cannot be used.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/ca_file.h"
#include "platform/curl_http_client.h"
#include "testsupport/child_process.h"
#include "testsupport/run_command.h"
#include "testsupport/temp_dir.h"

namespace zandrel {
namespace {

using namespace std::chrono_literals;

// ASSERT_EQ returns only from the function it stands in, which must return void, so a constructor
// can't use it directly. A failed command marks the test failed, yet the caller carries on with
// its next step.
void run(const std::vector<std::string>& argv) {
  const auto result = test::runCommand(argv);
  ASSERT_EQ(result.exitCode, 0) << result.err;
}

// The temporary stream closes at the end of the statement, so the text is on disk before a later
// command reads it.
void writeFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

// A certificate authority made for the test, and `openssl s_server` on loopback answering HTTP
// with a certificate it signed.
class PrivateCaServer {
 public:
  PrivateCaServer() {
    const auto file = [this](const char* name) { return (dir_.path() / name).string(); };
    // With -nodes the keys are written unencrypted, so neither signing nor the server stops to ask
    // for a passphrase.
    const std::vector<std::string> newKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"};
    auto request = [&](std::vector<std::string> head, std::vector<std::string> tail) {
      head.insert(head.end(), newKey.begin(), newKey.end());
      head.insert(head.end(), tail.begin(), tail.end());
      return head;
    };
    run(request({"openssl", "req", "-x509"},
                {"-keyout", file("ca.key"), "-out", file("ca.pem"), "-days", "2", "-subj", "/CN=Zandrel Test CA"}));
    run(request({"openssl", "req"},
                {"-keyout", file("server.key"), "-out", file("server.csr"), "-subj", "/CN=127.0.0.1"}));
    // The client connects by IP address, so the certificate has to name that address as an IP
    // entry, not just as the common name.
    writeFile(dir_.path() / "server.ext", "subjectAltName=IP:127.0.0.1\n");
    run({"openssl", "x509", "-req", "-in", file("server.csr"), "-CA", file("ca.pem"), "-CAkey", file("ca.key"),
         "-CAcreateserial", "-out", file("server.pem"), "-days", "2", "-extfile", file("server.ext")});
    // Port 0 lets the system pick a free port, which the loop below learns from the server's
    // output; -www makes it answer a GET with a status page.
    server_ = std::make_unique<test::ChildProcess>(
        std::vector<std::string>{"openssl", "s_server", "-accept", "127.0.0.1:0", "-www", "-cert", file("server.pem"),
                                 "-key", file("server.key")});
    while (auto line = server_->readLine(60s)) {
      if (line->starts_with("ACCEPT ")) {
        url_ = "https://" + line->substr(7) + "/";
        return;
      }
    }
    ADD_FAILURE() << "openssl s_server did not start";
  }

  std::filesystem::path caFile() const { return dir_.path() / "ca.pem"; }
  const std::string& url() const { return url_; }
  const std::filesystem::path& dir() const { return dir_.path(); }

 private:
  // Declared before server_, so it is destroyed after it and the key and certificate files outlast
  // the process object.
  test::TempDir dir_;
  std::unique_ptr<test::ChildProcess> server_;
  std::string url_;
};

// Returns the error text of a request that must fail with kind Tls. If it is answered, the failure
// is recorded and the empty result also fails the callers' text searches.
std::string tlsFailure(CurlHttpClient& http, const std::string& url) {
  try {
    http.send({"GET", url, {}, {}});
  } catch (const HttpError& error) {
    EXPECT_EQ(error.kind(), HttpError::Kind::Tls) << error.what();
    return error.what();
  }
  ADD_FAILURE() << "the request to " << url << " was answered";
  return {};
}

TEST(PrivateCa, TheServerIsReachedOnlyWithItsCaFile) {
  const PrivateCaServer server;
  ASSERT_FALSE(server.url().empty());
  CurlHttpClient http;
  const std::string refused = tlsFailure(http, server.url());
  EXPECT_NE(refused.find("127.0.0.1"), std::string::npos) << refused;
  // Only the failed-verification message has this advice; a failed handshake is also of kind Tls
  // but words it differently.
  EXPECT_NE(refused.find("as \"CA file\" in the \"Self-hosted server\" dialog"), std::string::npos) << refused;

  std::vector<std::string> asked;
  http.setCaFileLookup([&](std::string_view url) -> std::optional<std::filesystem::path> {
    asked.emplace_back(url);
    return server.caFile();
  });
  EXPECT_EQ(http.send({"GET", server.url(), {}, {}}).status, 200);
  // The lookup runs once per hop with the full URL, and this answer is no redirect, hence exactly
  // one entry.
  EXPECT_EQ(asked, std::vector<std::string>{server.url()});
}

TEST(PrivateCa, AnUnusableCaFileKeepsTheServerUnreachable) {
  const PrivateCaServer server;
  ASSERT_FALSE(server.url().empty());
  std::ifstream ca(server.caFile());
  const std::string pem((std::istreambuf_iterator<char>(ca)), std::istreambuf_iterator<char>());
  const auto dir = server.dir();
  writeFile(dir / "notes.txt", "trust me\n");
  // The first half keeps the BEGIN line, so a certificate block is found but does not parse. In
  // ca.key below, the block is of another type and is skipped, leaving a count of zero.
  writeFile(dir / "cut.pem", pem.substr(0, pem.size() / 2) + "\n-----END CERTIFICATE-----\n");
  writeFile(dir / "empty.pem", "");
  struct Case {
    std::filesystem::path file;
    std::string reason;
  };
  const Case cases[] = {
      {dir / "missing.pem", "does not exist or is not a file"},
      {dir, "does not exist or is not a file"},
      {dir / "notes.txt", "holds no PEM certificate"},
      {dir / "empty.pem", "holds no PEM certificate"},
      {dir / "cut.pem", "holds something that is not a PEM certificate"},
      {dir / "ca.key", "holds no PEM certificate"},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(readCaFile(c.file), CaFileError) << c.file;
    CurlHttpClient http;
    http.setCaFileLookup([&](std::string_view) { return std::optional(c.file); });
    // The lookup's file is read before the transfer starts, so this error comes without the server
    // being contacted.
    const std::string message = tlsFailure(http, server.url());
    EXPECT_NE(message.find(c.file.string() + " " + c.reason), std::string::npos) << message;
    EXPECT_NE(message.find("127.0.0.1 cannot be reached"), std::string::npos) << message;
  }
  // The intact file comes back unchanged, so the refusals above stem from the files and not from
  // the authority.
  EXPECT_EQ(readCaFile(server.caFile()), pem);
}

}  // namespace
}  // namespace zandrel
