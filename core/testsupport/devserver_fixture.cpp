/*
 * Runs the Python development server as a child process and steers it over HTTP. The constructor
 * starts it and learns its address from the first line it prints; until then there is no base URL
 * to send to. The public helpers build a path and an optional JSON body and go through one control
 * method, which turns an unsuccessful status into an exception.
 */
#include "testsupport/devserver_fixture.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace zandrel::test {

namespace {

std::filesystem::path sourceDir() {
  const char* dir = std::getenv("ZANDREL_SOURCE_DIR");
  if (!dir || !*dir) throw std::runtime_error("ZANDREL_SOURCE_DIR is not set (CTest sets it)");
  return dir;
}

// Keeps letters, digits and "-._~" and writes each other byte as two hex digits: '+' is 0x2B and
// becomes "%2B", which a query parser would otherwise read as a space. The unsigned char keeps
// isalnum defined and the table index in range for bytes above 127.
std::string percentEncode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

DevServer::DevServer(DevServerOptions options) {
  // Port 0 lets the system choose a free port, so several servers can run side by side.
  std::vector<std::string> argv = {"python3",       (sourceDir() / "devserver" / "server.py").string(),
                                   "--port",        "0",
                                   "--data",        data_.path().string(),
                                   "--test-control"};
  if (options.tokenLifetimeSeconds) {
    argv.push_back("--token-lifetime");
    argv.push_back(std::to_string(*options.tokenLifetimeSeconds));
  }
  // Python buffers output that goes to a pipe, so without this variable the address line could sit
  // unseen until the wait below runs out.
  process_ = std::make_unique<ChildProcess>(argv, std::vector<std::string>{"PYTHONUNBUFFERED=1"});
  constexpr std::string_view prefix = "listening on ";
  const auto line = process_->readLine(std::chrono::seconds(30));
  // No line means the server exited or stayed silent for 30 seconds. Throwing here destroys
  // process_, which stops whatever was started.
  if (!line || !line->starts_with(prefix))
    throw std::runtime_error("the devserver did not start: " + line.value_or(""));
  baseUrl_ = line->substr(prefix.size());
}

nlohmann::json DevServer::control(const std::string& method, const std::string& path, const nlohmann::json* body) {
  HttpRequest request{method, baseUrl_ + "/__test/" + path, {}, {}};
  if (body) {
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = bytesOf(body->dump());
  }
  const auto response = http_.send(request);
  const std::string text(response.body.begin(), response.body.end());
  // Redirects count as failures too, and the server's answer goes into the message so a failing
  // test shows the cause.
  if (response.status < 200 || response.status > 299)
    throw std::runtime_error("devserver control " + method + " " + path + " failed (" +
                             std::to_string(response.status) + "): " + text);
  // An empty answer becomes JSON null. Text that is not JSON does not throw below; it gives a
  // discarded value, which callers can test with is_discarded.
  if (text.empty()) return nullptr;
  return nlohmann::json::parse(text, nullptr, false);
}

void DevServer::reset() { control("POST", "reset", nullptr); }

void DevServer::setTwoFactor(const std::string& email, const nlohmann::json& providers) {
  const nlohmann::json body = {{"email", email}, {"providers", providers}};
  control("POST", "two-factor", &body);
}

nlohmann::json DevServer::outbox(const std::string& email) {
  return control("GET", "outbox?email=" + percentEncode(email), nullptr);
}

void DevServer::addFault(const nlohmann::json& fault) { control("POST", "faults", &fault); }

void DevServer::clearFaults() { control("DELETE", "faults", nullptr); }

void DevServer::setClockOffset(double seconds) {
  const nlohmann::json body = {{"offsetSeconds", seconds}};
  control("POST", "clock", &body);
}

void DevServer::setPwnedCounts(const nlohmann::json& counts) {
  const nlohmann::json body = {{"counts", counts}};
  control("POST", "pwned", &body);
}

nlohmann::json DevServer::credentials() { return control("GET", "credentials", nullptr); }

void DevServer::reportKdf(const std::string& email, const std::string& answer, const nlohmann::json& settings) {
  // The settings are copied first, so the two arguments win over keys of the same name in them.
  nlohmann::json body = settings;
  body["email"] = email;
  body["answer"] = answer;
  control("POST", "reported-kdf", &body);
}

}  // namespace zandrel::test
