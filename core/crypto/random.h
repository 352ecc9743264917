#pragma once
// The secure random source. `randomInt` is the only source of random choices in the system.
#include <cstddef>
#include <cstdint>
#include <string>

#include "crypto/bytes.h"

namespace zandrel {

Bytes randomBytes(std::size_t count);
// Uniform in [min, max] by rejection sampling; draws nothing when max <= min.
std::int64_t randomInt(std::int64_t min, std::int64_t max);
std::string randomUuid();

}  // namespace zandrel
