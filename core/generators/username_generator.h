#pragma once
#include <string>

#include "generators/generator_options.h"

namespace zandrel {

// The empty text when the options lack what the kind needs (an address with a local part for
// "subaddress", a domain for "catchall"). The caller puts the account's e-mail address into
// `email` when the option is empty.
std::string generateUsername(const UsernameOptions& options);

}  // namespace zandrel
