#include <limits>
#include <string>

#include "commands.h"
#include "generators/totp.h"

namespace zandrel::cli {

int runTotp(Arguments& args, const Output& out) {
  const std::optional<std::int64_t> at = args.integer("--at", 0, std::numeric_limits<std::int64_t>::max());
  const std::string key = args.requirePositional("the authenticator key");
  args.expectNoMore();

  const std::optional<TotpCode> code = at ? generateTotp(key, *at) : generateTotp(key);
  if (!code) throw std::runtime_error("Invalid authenticator key");
  out.emit({{"code", code->code}, {"period", code->period}, {"remaining", code->remaining}},
           code->code + " (" + std::to_string(code->remaining) + " s remaining)");
  return 0;
}

}  // namespace zandrel::cli
