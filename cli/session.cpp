/*
 * Builds the core for one command from its arguments and opens the vault when the command asks for
 * it. The constructor reads the options, then hands the core the session's own HTTP client, secret
 * store, clipboard and clock. Both unlocking methods demand an account, then try the automatic
 * unlock before relying on the master password. unlock() notes when that password was typed, and
 * passRepromptGate reads the note.
 */
#include "session.h"

#include <iostream>
#include <stdexcept>

#include "password_prompt.h"
#include "platform/ca_file.h"
#include "platform/data_dir.h"
#include "platform/libsecret_secret_store.h"

namespace zandrel::cli {
namespace {

std::filesystem::path dataDirOption(Arguments& args) {
  const std::optional<std::string> dir = args.value("--data-dir");
  if (!dir) return defaultDataDir();
  if (dir->empty()) throw UsageError("--data-dir needs a directory");
  return *dir;
}

// Checked here as well as at each request, so that a wrong path is told before a password is asked.
std::optional<std::filesystem::path> caFileOption(Arguments& args) {
  const std::optional<std::string> file = args.value("--ca-file");
  if (!file) return std::nullopt;
  if (file->empty()) throw UsageError("--ca-file needs a file");
  readCaFile(*file);
  // Fixed against the current directory now, so later reads don't depend on it.
  return std::filesystem::absolute(*file);
}

FallbackSecretStore& withWarningOnStderr(FallbackSecretStore& secrets) {
  secrets.setWarningHandler([](const std::string& message) { std::cerr << message << '\n'; });
  return secrets;
}

}  // namespace

// core_ is declared last in the class, so the members passed here are built before it and
// destroyed after it.
Session::Session(Arguments& args)
    : secrets_(std::make_unique<LibsecretSecretStore>()),
      core_(AppCoreOptions{dataDirOption(args), std::nullopt, std::nullopt, caFileOption(args)},
            {http_, withWarningOnStderr(secrets_), clipboard_, clock_}) {
  // The lookup goes through core_ and captures this, which stays valid because a Session cannot be
  // copied.
  http_.setCaFileLookup([this](std::string_view url) { return core_.api().caFileFor(url); });
}

// The core waits for the background sync an unlock starts; it keeps the stored vault as fresh as
// the application would.
Session::~Session() = default;

AccountRecord Session::requireAccount() {
  auto account = store().snapshot().account;
  if (!account) throw std::runtime_error("Not logged in");
  return *account;
}

void Session::unlock() {
  requireAccount();
  store().tryAutoUnlock();
  // Leaving here keeps masterPasswordGiven_ false, so passRepromptGate still asks after an
  // automatic unlock.
  if (store().snapshot().status == status::Unlocked) return;
  store().unlockWithPassword(readSecret("Master password: "));
  masterPasswordGiven_ = true;
}

void Session::passRepromptGate(const CipherView& item) {
  if (item.reprompt != CipherRepromptType::Password || masterPasswordGiven_) return;
  if (!store().verifyMasterPassword(readSecret("Master password: ")))
    throw std::runtime_error("Invalid master password");
}

SecureString Session::unlockAskingMasterPassword() {
  requireAccount();
  store().tryAutoUnlock();
  SecureString password = readSecret("Master password: ");
  if (store().snapshot().status != status::Unlocked) store().unlockWithPassword(password);
  return password;
}

}  // namespace zandrel::cli
