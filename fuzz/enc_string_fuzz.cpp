// EncString texts and encrypted files as a server stores them: parsing, printing what was parsed,
// and decryption up to the MAC check and beyond it for seeds made with the corpus key.
#include <stdexcept>

#include "crypto/crypto_error.h"
#include "crypto/enc_string.h"
#include "fuzz_input.h"

using namespace zandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::textOf(data, size);
  try {
    const EncString value = EncString::parse(text);
    if (value.encType == 0 || value.encType == 2 || value.encType == 4) {
      // What was read prints back to a text that reads the same.
      const EncString again = EncString::parse(value.toString());
      if (again.data != value.data) __builtin_trap();
    }
    (void)decryptText(value, fuzz::corpusUserKey());
  } catch (const std::invalid_argument&) {
  } catch (const CryptoError&) {
  }
  try {
    (void)decryptFile(ByteView(data, size), fuzz::corpusUserKey());
  } catch (const std::invalid_argument&) {
  } catch (const CryptoError&) {
  }
  return 0;
}
