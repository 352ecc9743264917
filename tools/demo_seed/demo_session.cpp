#include "demo_session.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include "api/identity.h"

namespace zandrel::demo {

DemoSession::PrivateDirectory::PrivateDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zandrel-demo-seed-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

DemoSession::PrivateDirectory::~PrivateDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

DemoSession::DemoSession(const std::string& serverUrl)
    : storage_(directory_.path()),
      local_(storage_, secrets_),
      api_(http_, storage_, secrets_, clock_),
      store_({local_, api_, clipboard_, clock_}),
      actions_(store_) {
  api_.setServerUrl(serverUrl);
}

DemoSession::~DemoSession() { store_.waitForBackgroundWork(); }

void DemoSession::signIn(const std::string& email, const std::string& password) {
  auto login = api::loginWithPassword(api_, api_.serverUrl(), email, password, nullptr, std::nullopt);
  store_.completeLogin(login.account, login.userKey);
  store_.waitForBackgroundWork();
  if (store_.snapshot().status != status::Unlocked) throw std::runtime_error("The vault did not open after sign-in");
}

void DemoSession::syncNow() {
  // A sync asked for while another runs returns at once; wait so this one really happens.
  store_.waitForBackgroundWork();
  store_.sync(true);
}

}  // namespace zandrel::demo
