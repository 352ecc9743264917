// Authenticator keys as items hold them: otpauth:// and steam:// URIs and bare secrets, read and
// turned into a code.
#include "fuzz_input.h"
#include "generators/totp.h"
#include "generators/totp_key.h"

using namespace zandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::textOf(data, size);
  const auto params = parseTotpKey(text);
  if (params && (params->digits < 1 || params->period < 1)) __builtin_trap();
  if (const auto code = generateTotp(text, 1700000000000)) (void)formatTotpCode(code->code);
  return 0;
}
