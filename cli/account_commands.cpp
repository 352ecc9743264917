#include "account_commands.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <stdexcept>

#include "accounts/email_address.h"
#include "accounts/two_factor_methods.h"
#include "crypto/master_key.h"
#include "password_prompt.h"
#include "session.h"

namespace zandrel::cli {
namespace {

std::string providerList(const std::vector<const TwoFactorMethod*>& methods, const TwoFactorRequired& refusal) {
  std::string text;
  for (const TwoFactorMethod* method : methods) {
    text += "\n  --provider " + std::to_string(static_cast<int>(method->type)) + "  " + std::string(method->name) +
            ": " + describeTwoFactorMethod(*method, refusal.providerData());
  }
  return text;
}

std::string withoutWhiteSpace(std::string text) {
  std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
  return text;
}

struct LoginRequest {
  std::string email;
  SecureString password;
  std::optional<std::int64_t> provider;
  bool remember = false;
};

// The method to answer with: the one --provider names, or the one the sign-in screens would
// start with.
const TwoFactorMethod& chosenMethod(const LoginRequest& request, const TwoFactorRequired& refusal) {
  const auto usable = usableTwoFactorMethods(refusal.providers());
  if (usable.empty()) throw std::runtime_error(std::string(kUnsupportedTwoFactor));
  if (!request.provider) return *usable.front();
  for (const TwoFactorMethod* method : usable) {
    if (static_cast<std::int64_t>(method->type) == *request.provider) return *method;
  }
  throw std::runtime_error("This account does not offer that two-step method. Choose one of:" +
                           providerList(usable, refusal));
}

// After a refusal that asks for a second factor: the code for the chosen method, typed at the
// terminal or, without one, taken from the line of standard input after the master password. A
// one-time code is never an argument, where other users of the machine could read it.
TwoFactorAnswer askForCode(SignInFlow& signIn, const LoginRequest& request, const TwoFactorRequired& refusal) {
  const TwoFactorMethod& chosen = chosenMethod(request, refusal);
  // An e-mail code goes out by itself when e-mail is chosen or is the only method offered.
  const bool onlyEmail = refusal.providers().size() == 1;
  if (chosen.type == TwoFactorProviderType::Email && (request.provider || onlyEmail)) {
    signIn.sendEmailLoginCode(request.email, request.password);
    std::cerr << "Verification email sent\n";
  }
  std::cerr << chosen.name << ": " << describeTwoFactorMethod(chosen, refusal.providerData()) << '\n';
  std::string code;
  try {
    code = withoutWhiteSpace(readLine("Verification code: "));
  } catch (const std::runtime_error&) {
    throw std::runtime_error(
        "Two-step login required. Give the verification code on the terminal or as the line of standard input "
        "after the master password; --provider N chooses the method, one of:" +
        providerList(usableTwoFactorMethods(refusal.providers()), refusal));
  }
  if (code.empty()) throw std::runtime_error("No verification code was given");
  return TwoFactorAnswer{static_cast<int>(chosen.type), code, request.remember};
}

void signIn(SignInFlow& flow, const LoginRequest& request) {
  flow.login(request.email, request.password, std::nullopt,
             [&](const TwoFactorRequired& refusal) { return askForCode(flow, request, refusal); });
}

nlohmann::ordered_json optionalJson(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

int runLogin(Arguments& args, const Output& out) {
  const std::optional<std::string> server = args.value("--server");
  const std::optional<std::string> email = args.value("--email");
  LoginRequest request;
  request.provider = args.integer("--provider", 0, 7);
  request.remember = args.flag("--remember");
  Session session(args);
  args.expectNoMore();
  if (!email) throw UsageError("login needs --email E");
  if (request.provider && !twoFactorMethod(static_cast<int>(*request.provider)))
    throw UsageError("--provider takes 0 (authenticator app), 1 (email) or 3 (YubiKey OTP)");

  // Stored first, as the server dialog does, so a failed sign-in still remembers the server.
  if (server) session.api().setServerUrl(*server);
  if (session.api().serverUrl().empty()) throw std::runtime_error("Please set your server URL first.");
  request.email = normalizeEmail(*email);
  if (auto problem = emailAddressProblem(request.email)) throw std::runtime_error(std::string(*problem));

  request.password = readSecret("Master password: ");
  if (request.password.empty()) throw std::runtime_error("Master password is required.");
  signIn(session.core().signIn(), request);

  const AccountRecord account = session.requireAccount();
  out.emit({{"email", account.email}, {"serverUrl", account.serverUrl}, {"userId", account.userId}},
           "Logged in as " + account.email + " on " + account.serverUrl);
  return 0;
}

int runLogout(Arguments& args, const Output& out) {
  Session session(args);
  args.expectNoMore();
  const AccountRecord account = session.requireAccount();
  session.store().logout();
  out.emit({{"email", account.email}, {"loggedOut", true}}, "Logged out " + account.email);
  return 0;
}

int runSync(Arguments& args, const Output& out) {
  Session session(args);
  args.expectNoMore();
  session.requireAccount();
  // Silent: the store's toast is a screen's business; the command prints its own line.
  session.core().sync().sync(true);
  const AccountRecord account = session.requireAccount();
  out.emit({{"email", account.email}, {"lastSync", optionalJson(account.lastSync)}}, "Vault synced");
  return 0;
}

int runStatus(Arguments& args, const Output& out) {
  Session session(args);
  args.expectNoMore();
  const std::optional<AccountRecord> account = session.store().snapshot().account;
  if (!account) {
    out.emit({{"loggedIn", false}}, "Not logged in");
    return 0;
  }
  out.emit({{"loggedIn", true},
            {"email", account->email},
            {"serverUrl", account->serverUrl},
            {"userId", account->userId},
            {"lastSync", optionalJson(account->lastSync)}},
           "Logged in as " + account->email + " on " + account->serverUrl +
               "\nLast sync: " + account->lastSync.value_or("never"));
  return 0;
}

}  // namespace zandrel::cli
