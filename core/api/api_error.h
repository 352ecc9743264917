#pragma once
// How a server call fails: ApiError for every refused or failed answer, TwoFactorRequired when the
// password grant asks for a second factor. Messages are for the user and never hold a secret.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "api/json.h"

namespace zandrel {

class ApiError : public std::runtime_error {
 public:
  ApiError(const std::string& message, int status, Json body = nullptr)
      : std::runtime_error(message), status_(status), body_(std::move(body)) {}
  int status() const { return status_; }
  // The parsed answer (see readResponseBody); null when there was none.
  const Json& body() const { return body_; }

 private:
  int status_;
  Json body_;
};

enum class TwoFactorProviderType {
  Authenticator = 0,
  Email = 1,
  Duo = 2,
  YubiKey = 3,
  U2f = 4,
  Remember = 5,
  OrganizationDuo = 6,
  WebAuthn = 7,
};

class TwoFactorRequired : public std::runtime_error {
 public:
  TwoFactorRequired(std::vector<int> providers, Json providerData)
      : std::runtime_error("Two-step login required"),
        providers_(std::move(providers)),
        providerData_(std::move(providerData)) {}
  const std::vector<int>& providers() const { return providers_; }
  // Provider number (as text) → details, e.g. the masked address an e-mail code went to.
  const Json& providerData() const { return providerData_; }

 private:
  std::vector<int> providers_;
  Json providerData_;
};

struct TwoFactorAnswer {
  int provider = 0;
  std::string token;
  bool remember = false;
};

}  // namespace zandrel
