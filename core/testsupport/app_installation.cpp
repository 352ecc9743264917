/*
 * Builds an application core on the fixture's own directory, secret store, clipboard and clock,
 * and drives it as a user would. The constructor goes through the same path as a later restart,
 * and the account helpers act on whichever core is current.
 */
#include "testsupport/app_installation.h"

#include <stdexcept>

#include "api/identity.h"
#include "testsupport/cheap_kdf.h"

namespace zandrel::test {

AppInstallation::AppInstallation(HttpClient& inner, std::string serverUrl)
    : http(inner), serverUrl_(std::move(serverUrl)) {
  restart();
}

AppInstallation::~AppInstallation() = default;

void AppInstallation::restart() {
  // Destroys the old core first; assigning alone would build the new one while the old still used
  // the same directory.
  core_.reset();
  core_ = std::make_unique<AppCore>(AppCoreOptions{dir.path(), serverUrl_, std::nullopt, std::nullopt},
                                    AppCoreServices{http, secrets, clipboard, clock});
}

std::vector<std::string> AppInstallation::toastMessages() const {
  std::vector<std::string> messages;
  for (const auto& toast : state().toasts) messages.push_back(toast.message);
  return messages;
}

void AppInstallation::registerAccount(const std::string& email) {
  core_->signIn().registerAccount({email, "Test User", kTestPassword, "", kCheapServerKdf});
}

void AppInstallation::signIn(const std::string& email, std::string_view password) {
  if (core_->signIn().login(email, password, std::nullopt).twoFactor)
    throw std::runtime_error("the server asked for a second factor");
  // Without this wait, a test could read the store before the background work is done.
  core_->store().waitForBackgroundWork();
}

}  // namespace zandrel::test
