#include <limits>
#include <string>

#include "commands.h"
#include "generators/totp.h"
#include "password_prompt.h"

namespace zandrel::cli {

int runTotp(Arguments& args, const Output& out) {
  const std::optional<std::int64_t> at = args.integer("--at", 0, std::numeric_limits<std::int64_t>::max());
  const std::optional<std::string> given = args.positional();
  args.expectNoMore();
  // The key is a secret: typed at the prompt or piped in, it stays out of the process list.
  const SecureString key = given ? SecureString(given->begin(), given->end()) : readSecret("Authenticator key: ");

  const std::string_view keyText(key.data(), key.size());
  const std::optional<TotpCode> code = at ? generateTotp(keyText, *at) : generateTotp(keyText);
  if (!code) throw std::runtime_error("Invalid authenticator key");
  out.emit({{"code", code->code}, {"period", code->period}, {"remaining", code->remaining}},
           code->code + " (" + std::to_string(code->remaining) + " s remaining)");
  return 0;
}

}  // namespace zandrel::cli
