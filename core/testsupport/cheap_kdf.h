#pragma once
// Key-derivation settings that cost next to nothing, for tests that derive keys many times. The
// first is below what a server or the client's own bounds accept and is only for local
// derivations; the second is the cheapest both take.
#include "crypto/kdf_config.h"

namespace zandrel::test {

inline const KdfConfig kCheapKdf{0, 1000, std::nullopt, std::nullopt};
inline const KdfConfig kCheapServerKdf{1, 2, 16, 1};

}  // namespace zandrel::test
