#pragma once
#include "crypto/bytes.h"
#include "generators/generator_options.h"

namespace zandrel {

// Words of the EFF long word list, drawn independently (a word may repeat); the word count is
// clamped to 3 to 20.
SecureString generatePassphrase(const PassphraseOptions& options);

}  // namespace zandrel
