// Public keys typed or stored in SSH key items: the fingerprint shown for them.
#include <stdexcept>

#include "fuzz_input.h"
#include "generators/ssh_key.h"

using namespace zandrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const std::string fingerprint = sshFingerprint(fuzz::textOf(data, size));
    if (!fingerprint.starts_with("SHA256:")) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
