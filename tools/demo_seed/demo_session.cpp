/*
 * Runs the core for one account over a throwaway directory, waiting for the store's background
 * work before it checks the vault's status, starts a full sync or lets the members be destroyed.
 */
#include "demo_session.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace zandrel::demo {

DemoSession::PrivateDirectory::PrivateDirectory() {
  // mkdtemp replaces the X's in place, so pattern ends up holding the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "zandrel-demo-seed-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
  path_ = pattern;
}

DemoSession::PrivateDirectory::~PrivateDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// core_ is declared last, so the directory and services it uses are built before it and outlive
// it.
DemoSession::DemoSession(const std::string& serverUrl)
    : core_(AppCoreOptions{directory_.path(), serverUrl, std::nullopt, std::nullopt},
            {http_, secrets_, clipboard_, clock_}) {}

DemoSession::~DemoSession() { store().waitForBackgroundWork(); }

void DemoSession::signIn(const std::string& email, const std::string& password) {
  const LoginOutcome outcome = core_.signIn().login(email, password, std::nullopt);
  if (outcome.twoFactor) throw std::runtime_error("The demo account asks for a second factor");
  store().waitForBackgroundWork();
  if (store().snapshot().status != status::Unlocked) throw std::runtime_error("The vault did not open after sign-in");
}

void DemoSession::syncNow() {
  // A sync asked for while another runs returns at once; wait so this one really happens.
  store().waitForBackgroundWork();
  core_.sync().sync(true);
}

}  // namespace zandrel::demo
