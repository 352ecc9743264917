// Import files in the JSON format: plain, and bound to an account (opened with the corpus's user
// key). A password-protected file stops at the request for its password, before any derivation.
#include <exception>

#include "fuzz_input.h"
#include "transfer/parse_import.h"

using namespace zandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ImportKeys keys;
  keys.userKey = fuzz::corpusUserKey();
  try {
    (void)parseImport(ImportFormat::QuorvathJson, fuzz::textOf(data, size), keys);
  } catch (const std::exception&) {
    // A refusal with a message is the answer to a bad file.
  }
  return 0;
}
